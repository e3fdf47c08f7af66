/*
 * Builds the settings view for page tests, with settings and secrets held in memory. The
 * constructor sets German and installs a fake secret store for the whole process; the destructor
 * takes it out again. The view is created on the first v(), which seite<T>() also uses, so a
 * sign-in, another language or changed services must be arranged before that. Values written
 * through einst() go straight to the store and reach the model with the next model.lade().
 */
#pragma once

#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// A settings view over an in-memory store and a fake secret store, signed out unless
// angemeldet(); pages are built by seite<T>().
class SeitenFixture : public ::testing::Test {
protected:
    SeitenFixture() {
        Texte::setzeSprache(QStringLiteral("de"));
        auto t = std::make_unique<FakeGeheimnisSpeicher>();
        tresor = t.get();
        SchluesselTresor::installiere(std::move(t));
    }
    ~SeitenFixture() override {
        // The view goes first, while the account, the model and the installed secret store it was
        // built on still exist.
        view.reset();
        SchluesselTresor::installiere(nullptr);
    }

    // Signed in from a stored token, before the view is built.
    void angemeldet() {
        auto token = std::make_unique<FakeGeheimnisSpeicher>();
        token->legeAb(QString::fromLatin1(TokenSpeicher::dienst),
                      QString::fromLatin1(TokenSpeicher::konto), "tok");
        konto = baueKonto(std::move(token));
    }

    SettingsView& v() {
        if (!view) {
            view = std::make_unique<SettingsView>(
                model, *konto, [this] { ++logins; }, dienste);
            view->resize(900, 700);
        }
        return *view;
    }

    // Gives null when page k is not a T, so a test should check the pointer before using it.
    template <typename T> T* seite(Kategorie k) {
        v().waehle(k);
        return qobject_cast<T*>(v().seite(k));
    }

    Einstellungen einst() const { return Einstellungen(speicher); }

    static std::unique_ptr<Konto> baueKonto(std::unique_ptr<FakeGeheimnisSpeicher> token) {
        return std::make_unique<Konto>(
            Konto::Dienste{std::make_shared<TokenSpeicher>(std::move(token)),
                           [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                           nullptr,
                           {}});
    }

    // Not an owner: the installed store holds the fake, and the pointer is valid until the
    // destructor replaces it.
    FakeGeheimnisSpeicher* tresor = nullptr;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    SettingsModel model{speicher, nullptr, [] { return false; }};
    std::unique_ptr<Konto> konto = baueKonto(std::make_unique<FakeGeheimnisSpeicher>());
    SeitenAktionen::Dienste dienste;
    std::unique_ptr<SettingsView> view;
    int logins = 0;
};
