/*
 * Drives the connection warmer against local peers, with a fake clock for its schedule and real
 * waits for the HTTP traffic. The first request goes out 2000 ms after the start and the next one
 * 30000 ms later. The configuration comes from a callback, so a test can switch the target while
 * the warmer runs. The last test listens on the shared network session to know when the warm-up
 * has finished, then checks that a real request travels over the same connection.
 */
#include "VokamiCore/Dienste/VerbindungsWaermer.h"
#include "VokamiCore/Dienste/GroqVerbindung.h"

#include "Fakes/FakePlaner.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestKonfiguration.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {
GroqKonfiguration konfigMit(const QString& basis) {
    return backendKonfig(basis, "geheim", "geraet", QStringLiteral("cleanup"));
}
} // namespace

TEST(VerbindungsWaermer, TaktUndStopp) {
    BackendGegenstelle backend;
    FakePlaner uhr;
    VerbindungsWaermer waermer([&] { return konfigMit(backend.basisURL()); }, &uhr);
    // Counts what the peer has received, not what was sent, so a rise has to be awaited after the
    // clock moves.
    const auto modelle = [&] { return backend.http().anfragen(backend.pfad("models")).size(); };

    waermer.starte();
    uhr.vorspulen(1999);
    QCoreApplication::processEvents();
    EXPECT_EQ(modelle(), 0);
    uhr.vorspulen(1);
    ASSERT_TRUE(warteBis([&] { return modelle() == 1; }));
    const Anfrage erste = backend.http().anfragen()[0];
    EXPECT_EQ(erste.methode, "GET");
    // No credential and no backend header: the warm-up is anonymous.
    for (const char* name : {"Authorization", "X-Device-Id", "X-Backend", "X-Zweck", "x-api-key"})
        EXPECT_FALSE(erste.hatHeader(name)) << name;

    uhr.vorspulen(29999);
    // The result is ignored because this wait should time out: it gives a premature request 100 ms
    // of real time to arrive before the count is checked.
    warteBis([&] { return modelle() > 1; }, 100);
    EXPECT_EQ(modelle(), 1);
    uhr.vorspulen(1);
    ASSERT_TRUE(warteBis([&] { return modelle() == 2; }));

    waermer.stoppe();
    EXPECT_FALSE(waermer.laeuft());
    // Four full 30000 ms intervals, so a schedule that survived the stop would show up.
    uhr.vorspulen(120000);
    warteBis([&] { return modelle() > 2; }, 100);
    EXPECT_EQ(modelle(), 2);

    // A second start replaces the schedule instead of adding one.
    waermer.starte();
    waermer.starte();
    // Two requests were counted before, so one schedule makes three and a doubled one would make
    // four.
    uhr.vorspulen(2000);
    ASSERT_TRUE(warteBis([&] { return modelle() == 3; }));
    warteBis([&] { return modelle() > 3; }, 100);
    EXPECT_EQ(modelle(), 3);
}

TEST(VerbindungsWaermer, FolgtDerKonfiguration) {
    BackendGegenstelle backend;
    ChatGegenstelle provider;
    FakePlaner uhr;
    bool eigenerProvider = false;
    VerbindungsWaermer waermer(
        [&] {
            return eigenerProvider ? GroqKonfiguration::byok(provider.basisURL(), "sk", "m", false,
                                                             std::nullopt, false)
                                   : konfigMit(backend.basisURL());
        },
        &uhr);
    waermer.starte();
    uhr.vorspulen(2000);
    ASSERT_TRUE(warteBis([&] { return backend.http().anfragen().size() == 1; }));
    // Flipped without a restart: the next beat reaches the provider only if the callback is asked
    // again.
    eigenerProvider = true;
    uhr.vorspulen(30000);
    ASSERT_TRUE(warteBis([&] { return provider.http().anfragen().size() == 1; }));
    EXPECT_EQ(provider.http().anfragen()[0].ziel, "/v1/models");
    EXPECT_FALSE(provider.http().anfragen()[0].hatHeader("Authorization"));
}

// The point of it all: the next real request reuses the warmed connection.
TEST(VerbindungsWaermer, EchteAnfrageNutztDieGewaermteVerbindung) {
    BackendGegenstelle backend;
    FakePlaner uhr;
    VerbindungsWaermer waermer([&] { return konfigMit(backend.basisURL()); }, &uhr);
    // Only this peer's answers count: the shared session may still finish earlier tests'.
    int fertig = 0;
    const QUrl basis(backend.basisURL());
    // Context object for the connection: the session outlives this test, and destroying this
    // object disconnects the lambda before the locals it captures by reference are gone.
    QObject zuhoerer;
    QObject::connect(GroqVerbindung::geteilteSession(), &QNetworkAccessManager::finished, &zuhoerer,
                     [&](QNetworkReply* r) {
                         if (r->url().port() == basis.port()) ++fertig;
                     });
    waermer.starte();
    uhr.vorspulen(2000);
    // The warm-up's answer must be read before the connection is free again.
    ASSERT_TRUE(warteBis([&] { return fertig == 1; }));

    GroqVerbindung verbindung(konfigMit(backend.basisURL()));
    HttpAnfrage a = verbindung.request("chat/completions", "POST");
    a.setzeHeader("Content-Type", "application/json");
    a.koerper = "{}";
    ergebnis(verbindung.sende(a));
    const auto alle = backend.http().anfragen();
    // Entry 0 is the warm-up and entry 1 the POST; any extra request would make the comparison
    // below meaningless.
    ASSERT_EQ(alle.size(), 2);
    EXPECT_EQ(alle[1].verbindung, alle[0].verbindung);
    EXPECT_EQ(backend.http().anzahlVerbindungen(), 1);
}
