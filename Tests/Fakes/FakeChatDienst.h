#pragma once

#include "Vokami/Koordinator/ChatDienst.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include <QStringList>

#include <vector>

// A clean-up model with scripted answers; records every request.
class FakeChatDienst final : public ChatDienst {
public:
    struct Anfrage {
        QString system;
        QString nutzer;
        bool mitZweck = false;
        bool gestreamt = false;
    };
    std::vector<Anfrage> anfragen;
    Auskunft info{QStringLiteral("mistral"), QStringLiteral("modell-x"), false};
    // The answer of a plain call for a user text; default: "Sauber: " + text.
    std::function<QString(const QString&)> antwort = [](const QString& t) {
        return QStringLiteral("Sauber: ") + t;
    };
    // A streamed call delivers these increments and returns `streamErgebnis` (default:
    // their concatenation); `streamFehler` throws after them.
    QStringList stuecke;
    std::optional<QString> streamErgebnis;
    bool streamFehler = false;
    bool plainFehler = false;

    Auskunft auskunft() const override { return info; }
    QCoro::Task<QString> fuehreAus(QString system, QString nutzer, bool mitZweck,
                                   std::stop_token stop) override {
        anfragen.push_back({system, nutzer, mitZweck, false});
        if (stop.stop_requested()) throw Abbruch();
        if (plainFehler) throw DienstFehler::http(503, QStringLiteral("busy"));
        co_return antwort(nutzer);
    }
    QCoro::Task<QString> fuehreAusGestreamt(QString system, QString nutzer,
                                            std::function<void(const QString&)> onDelta,
                                            std::stop_token stop) override {
        anfragen.push_back({system, nutzer, true, true});
        QString gesamt;
        for (const QString& s : stuecke) {
            if (stop.stop_requested()) throw Abbruch();
            gesamt += s;
            onDelta(s);
        }
        if (streamFehler) throw DienstFehler::http(500, QStringLiteral("stream"));
        co_return streamErgebnis.value_or(gesamt);
    }
};
