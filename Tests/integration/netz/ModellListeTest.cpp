/*
 * Loads model lists from local test peers and checks the requested address, the headers and the
 * resulting list of ids. Refusals, malformed bodies, a broken connection, a time-out and an
 * unusable address give an empty list rather than an exception, so the caller cannot tell them
 * from a provider without models. Queued answers serve one request each, after which the peer
 * returns its own list.
 */
#include "VokamiCore/Dienste/OpenRouterModelle.h"

#include "Gegenstellen/AnthropicGegenstelle.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Hilfen/Aufgaben.h"

#include <QJsonArray>
#include <QJsonObject>

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {
// Waits for the task and returns its list; an exception from the task would fail the test.
QStringList lade(const QString& basis, const QString& key, bool anthropic = false,
                 int zeitlimit = 20000) {
    return ergebnis(OpenRouterModelle::lade(basis, key, anthropic, zeitlimit));
}
} // namespace

TEST(ModellListe, AdresseUndKopfzeilen) {
    ChatGegenstelle provider;
    const QStringList sortiert = {"Modell-A", "modell-a", "modell-b"};
    EXPECT_EQ(lade(provider.basisURL(), "sk-1"), sortiert);
    EXPECT_EQ(lade(provider.basisURL() + "/", ""), sortiert);
    const auto a = provider.http().anfragen();
    // Both loads must be on record before a[0] and a[1] are read: the first with a key, the second
    // with a trailing slash and no key.
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].ziel, "/v1/models");
    EXPECT_EQ(a[1].ziel, "/v1/models"); // no double slash
    EXPECT_EQ(a[0].methode, "GET");
    EXPECT_EQ(a[0].header("Authorization"), "Bearer sk-1");
    EXPECT_FALSE(a[1].hatHeader("Authorization")); // a local server gets no credential
    EXPECT_FALSE(a[1].hatHeader("anthropic-version"));

    // A base without a path (like the "deepseek" row) asks the host's "/models".
    ChatGegenstelle ohnePfad(QString{});
    // The braces in QString{} matter: with parentheses the line above would declare a function
    // instead of a peer.
    ohnePfad.modelle = {"x"};
    EXPECT_EQ(lade(ohnePfad.http().basis(), "k"), QStringList{"x"});
    EXPECT_EQ(ohnePfad.http().anfragen()[0].ziel, "/models");
}

TEST(ModellListe, Anthropic) {
    AnthropicGegenstelle anthropic;
    EXPECT_EQ(lade(anthropic.basisURL(), "ak", true), (QStringList{"claude-a", "claude-b"}));
    // Without a key only x-api-key is left out; the version header is still sent, as the checks
    // below show.
    EXPECT_EQ(lade(anthropic.basisURL(), "", true), (QStringList{"claude-a", "claude-b"}));
    const auto a = anthropic.http().anfragen();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].header("x-api-key"), "ak");
    EXPECT_EQ(a[0].header("anthropic-version"), "2023-06-01");
    EXPECT_FALSE(a[0].hatHeader("Authorization"));
    EXPECT_FALSE(a[1].hatHeader("x-api-key"));
    EXPECT_EQ(a[1].header("anthropic-version"), "2023-06-01");
}

TEST(ModellListe, AntwortenDieNichtsErgeben) {
    ChatGegenstelle provider;
    const QString pfad = provider.pfad("models");
    struct Fall {
        const char* name;
        Antwort antwort;
        QStringList erwartet;
    };
    // The numeric id and the object without an id are skipped while the rest is kept. The result
    // is sorted and not freed of duplicates: b, B, b becomes B, b, b.
    const QJsonArray gemischt = {QJsonObject{{"id", "b"}}, QJsonObject{{"id", 7}},
                                 QJsonObject{{"name", "x"}}, QJsonObject{{"id", "B"}},
                                 QJsonObject{{"id", "b"}}};
    // Fifty entries take at least 950 bytes as JSON, so a cut after 300 bytes surely leaves the
    // list incomplete. Nothing of the part that did arrive is returned.
    QJsonArray viele;
    for (int i = 0; i < 50; ++i)
        viele.append(QJsonObject{{"id", QStringLiteral("modell-%1").arg(i)}});
    Antwort halb = Antwort::json(200, QJsonDocument(QJsonObject{{"data", viele}}));
    halb.trennenNachBytes = 300; // inside the body
    // The 500 row carries a well-formed list, so its empty result comes from the status alone.
    const QList<Fall> faelle = {
        {"201", Antwort::json(201, QJsonDocument(QJsonObject{{"data", QJsonArray{}}})), {}},
        {"204", Antwort::text(204, ""), {}},
        {"500", Antwort::text(500, "{\"data\":[{\"id\":\"a\"}]}"), {}},
        {"kein json", Antwort::text(200, "hallo"), {}},
        {"array oben", Antwort::json(200, QJsonDocument(QJsonArray{QJsonObject{{"id", "a"}}})), {}},
        {"data kein array", Antwort::json(200, QJsonDocument(QJsonObject{{"data", "a"}})), {}},
        {"element kein objekt",
         Antwort::json(200, QJsonDocument(QJsonObject{{"data", QJsonArray{"a"}}})),
         {}},
        {"ids gemischt",
         Antwort::json(200, QJsonDocument(QJsonObject{{"data", gemischt}})),
         {"B", "b", "b"}},
        {"abgebrochen", halb, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // One answer is queued per row. A repeated request would get the peer's own models and
        // fail the row.
        provider.http().skripte("GET", pfad, f.antwort);
        EXPECT_EQ(lade(provider.basisURL(), "k"), f.erwartet);
    }
}

TEST(ModellListe, ZeitlimitUndUnbrauchbareAdresse) {
    ChatGegenstelle provider;
    provider.http().skripte("GET", provider.pfad("models"), Antwort::haengt());
    // The peer never answers, so the limit of 150 ms ends the load. With the default of 20000 the
    // test would wait 20 seconds.
    EXPECT_EQ(lade(provider.basisURL(), "k", false, 150), QStringList{});
    // A space is not allowed in a host name, so this address is invalid before any connection is
    // tried.
    EXPECT_EQ(lade("http://a b", "k"), QStringList{});
}
