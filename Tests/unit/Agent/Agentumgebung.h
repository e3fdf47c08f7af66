/*
 * Builds a complete set of agent services from plain member variables, so a test decides what the
 * agent sees by setting fields and later reads what it did from the same fields. The lambdas
 * handed out capture the environment itself and read its fields when called, so a value set after
 * the services were built still counts. The environment must therefore stay at its address and
 * outlive any services made from it.
 */
#pragma once

#include "Fakes/FakeAnzeigen.h"
#include "Fakes/SkriptChatSender.h"
#include "Vokami/Agent/AktionsDienste.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QObject>

// The action road over fakes: a scripted chat model, a fixed context, clock and home, and
// a record of what the tools were asked to do.
struct Agentumgebung {
    // Must stay above the settings object: members are initialised in declaration order, and that
    // one is built from this pointer.
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    Einstellungen einst{speicher};
    std::shared_ptr<SkriptChatSender> sender = std::make_shared<SkriptChatSender>();
    QString kontext;
    Aktionskontext::Herkunft herkunft = Aktionskontext::Herkunft::auswahl; // of `kontext`
    bool waehlbar = true;           // whether a field's text can be selected for a replacement
    QList<Aktionskontext> gewaehlt; // what was selected for a replacement
    QString browser;
    QString seite;
    std::optional<QByteArray> foto;
    QList<QUrl> geoeffnet;
    QObject waechter;
    std::shared_ptr<FakeAnzeigen::Live> live = std::make_shared<FakeAnzeigen::Live>();

    AktionsDienste dienste() {
        AktionsDienste d;
        d.speicher = speicher;
        d.kontext = [this]() -> QCoro::Task<Aktionskontext> {
            return bezug(Aktionskontext{kontext, herkunft});
        };
        d.waehleZumErsetzen = [this](Aktionskontext k) -> QCoro::Task<bool> {
            gewaehlt << k;
            return ja(waehlbar);
        };
        d.seitentext = [this]() -> QCoro::Task<QString> { return text(seite); };
        d.fensterShot = [this] { return bild(foto); };
        d.oeffneURL = [this](const QUrl& u) {
            geoeffnet << u;
            return true;
        };
        // A missing app class becomes an empty name; a present one passes through unchanged, so
        // "firefox" stays "firefox".
        d.appName = [](const std::optional<QString>& k) { return k.value_or(QString()); };
        d.standardBrowser = [this] { return text(browser); };
        d.sender = [this](const GroqKonfiguration&, std::stop_token) { return sender; };
        d.jetzt = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
        d.heim = QStringLiteral("/home/anna");
        return d;
    }
    std::shared_ptr<Diktatsitzung> sitzung(std::optional<QString> klasse = std::nullopt) {
        auto s = std::make_shared<Diktatsitzung>(Aufnahmemodus::aktion, nullptr, live);
        s->vordergrundBundle = std::move(klasse);
        return s;
    }

    // The lambdas above call these static coroutines instead of being coroutines themselves.
    // Parameters taken by value are kept in the coroutine frame, so the result does not depend on
    // a closure still being alive.
    static QCoro::Task<QString> text(QString t) { co_return t; }
    static QCoro::Task<Aktionskontext> bezug(Aktionskontext k) { co_return k; }
    static QCoro::Task<bool> ja(bool b) { co_return b; }
    static QCoro::Task<Fensterfoto> bild(std::optional<QByteArray> b) {
        co_return b ? Fensterfoto::aus(*b) : Fensterfoto{};
    }
};
