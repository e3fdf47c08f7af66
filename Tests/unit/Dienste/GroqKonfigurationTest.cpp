/*
 * Verifies how settings, stored keys and a task become the configuration of a chat request. A
 * request goes either to the backend with the account token and device id, or directly to a
 * provider with the user's own key. The fixture installs token and device sources in static
 * members, and its maps answer the lookups for keys and reasoning levels. Tests fill the inputs,
 * build a configuration and compare its address, key, model and parameters. The last fixture test
 * repeats this over the settings and key stores.
 */
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Verarbeitung/BYOKProviderKatalog.h"
#include "VokamiCore/Verarbeitung/Modellwahl.h"

#include <QJsonDocument>
#include <QMap>

#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {

// "-" stands for no object at all, which differs from an empty one. Qt writes object keys in
// sorted order, so the expected texts list budget_tokens before type.
QString kompakt(const std::optional<QJsonObject>& o) {
    return o ? QString::fromUtf8(QJsonDocument(*o).toJson(QJsonDocument::Compact))
             : QStringLiteral("-");
}

// Installs token and device providers for one test and restores the empty ones after.
class Konfiguration : public ::testing::Test {
protected:
    // The sources are static and shared by the whole process, which is why each test sets them and
    // clears them again.
    void SetUp() override {
        GroqKonfiguration::tokenQuelle = [] { return std::optional<QString>("konto-token"); };
        GroqKonfiguration::geraeteIDQuelle = [] { return std::optional<QString>("geraet"); };
    }
    void TearDown() override {
        GroqKonfiguration::tokenQuelle = nullptr;
        GroqKonfiguration::geraeteIDQuelle = nullptr;
    }

    // Provider id to the user's own key. No entry and an entry with an empty key are different
    // cases.
    QMap<QString, QString> schluessel;
    QMap<QString, QString> stufen; // "provider:modell" -> level

    KonfigEingaben eingaben() {
        KonfigEingaben e;
        // The functions capture the fixture and read the maps when called. Tests may therefore
        // fill the maps after eingaben(), but the result must not outlive the fixture.
        e.schluessel = [this](const QString& konto) -> std::optional<QString> {
            // A missing entry has to be reported as no value; value() alone would turn it into an
            // empty string.
            if (!schluessel.contains(konto)) return std::nullopt;
            return schluessel.value(konto);
        };
        // A model without an entry has the level "aus".
        e.thinkingStufe = [this](const QString& p, const QString& m) {
            return stufen.value(p + QLatin1Char(':') + m, QStringLiteral("aus"));
        };
        return e;
    }
};

} // namespace

TEST_F(Konfiguration, BackendBasis) {
    // Taken from the code under test, so the table does not repeat the host. Only scheme and path
    // are fixed below.
    const QString standard = GroqKonfiguration::proxyBasis().toString();
    EXPECT_EQ(GroqKonfiguration::proxyBasis().scheme(), "https");
    EXPECT_EQ(GroqKonfiguration::proxyBasis().path(), "/openai/v1");
    struct Fall {
        const char* proxyURL;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"", standard},
        {"http://a b", standard},                               // does not parse
        {"https://eigen.example/x", "https://eigen.example/x"}, // used exactly, own path
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
        {"http://localhost:8000/openai/v1", "http://localhost:8000/openai/v1"},
        {"http://[::1]:8000", "http://[::1]:8000"},
        // The token must not travel in clear to another machine.
        {"http://server.example:8000/openai/v1", standard},
        {"ws://server.example:8000", standard},
        {"HTTP://192.168.1.5:8000", standard},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.proxyURL);
        EXPECT_EQ(GroqKonfiguration::backendBasis(QString::fromLatin1(f.proxyURL)).toString(),
                  f.erwartet);
    }
}

TEST_F(Konfiguration, AusEinstellungen) {
    auto e = eingaben();
    // A complete own-key setup for dictation is stored on purpose: ausEinstellungen() must ignore
    // it and still use the backend with the account token.
    e.byokDiktatProvider = "openai";
    e.byokDiktatModell = "gpt";
    schluessel["openai"] = "sk";
    const auto k = GroqKonfiguration::ausEinstellungen(e);
    EXPECT_EQ(k.baseURL, GroqKonfiguration::proxyBasis());
    EXPECT_EQ(k.apiKey, "konto-token");
    EXPECT_EQ(k.geraeteID, QString("geraet"));
    EXPECT_EQ(k.sttModell, "voxtral-mini-latest");
    EXPECT_EQ(k.chatModell, "mistral-medium-latest");
    EXPECT_EQ(k.backend, "mistral");
    EXPECT_FALSE(k.zweck);
    EXPECT_FALSE(k.direkt);
    EXPECT_FALSE(k.thinkingParams);

    // Called early to clear the sources. The framework calls it again after the test, which only
    // sets the same members to null once more.
    TearDown(); // before start-up installed the providers
    const auto leer = GroqKonfiguration::ausEinstellungen(e);
    // Without sources the token is an empty string, while the device id is absent.
    EXPECT_EQ(leer.apiKey, "");
    EXPECT_FALSE(leer.geraeteID);
}

// Task × GDPR mode × curated model × own-key slot.
TEST_F(Konfiguration, TabelleDerAufgaben) {
    struct Fall {
        const char* name;
        Aufgabe aufgabe;
        bool dsgvo;
        // The curated model from the settings; in the table it affects the cleanup task only.
        const char* diktatModell;
        const char* provider; // slot of the task (dictation for cleanup, agent otherwise)
        const char* modell;
        const char* key; // nullptr: none stored
        const char* stufe;
        // expected
        const char* backend;
        const char* chatModell;
        bool direkt;
        bool anthropic;
        // Compact JSON of the reasoning parameters, or "-" if none are expected.
        const char* params;
        // True expects the purpose "cleanup", false expects none. Only cleanup rows that go
        // through the backend have it.
        bool zweck;
        bool ohneTemperatur;
    };
    // An own-key setup wins even in GDPR mode, but needs a provider id in its exact spelling, a
    // model and a non-empty key; ollama alone does without the key. If one is missing, the request
    // silently uses the backend. There GDPR mode leads to mistral and discards the curated
    // deepseek model, and without the mode an unknown curated name falls back to the deepseek
    // default. Vision uses mistral in both modes, whatever the agent slot holds.
    const Fall faelle[] = {
        {"nichts gespeichert", Aufgabe::cleanup, true, "", "", "", nullptr, "aus", "mistral",
         "mistral-medium-latest", false, false, "-", true, false},
        {"aktion dsgvo", Aufgabe::aktion, true, "", "", "", nullptr, "aus", "mistral",
         "mistral-large-latest", false, false, "-", false, false},
        {"dsgvo verwirft deepseek", Aufgabe::cleanup, true, "deepseek-v4-flash", "", "", nullptr,
         "aus", "mistral", "mistral-medium-latest", false, false, "-", true, false},
        {"kuratiert ohne dsgvo", Aufgabe::cleanup, false, "google/gemini-3.1-flash-lite", "", "",
         nullptr, "aus", "openrouter", "google/gemini-3.1-flash-lite", false, false,
         R"({"reasoning_effort":"low"})", true, false},
        {"cleanup ohne dsgvo", Aufgabe::cleanup, false, "", "", "", nullptr, "aus", "deepseek",
         "deepseek-v4-flash", false, false, R"({"reasoning_effort":"low"})", true, false},
        {"unbekanntes kuratiertes", Aufgabe::cleanup, false, "gibtsnicht", "", "", nullptr, "aus",
         "deepseek", "deepseek-v4-flash", false, false, R"({"reasoning_effort":"low"})", true,
         false},
        {"aktion ignoriert kuratiert", Aufgabe::aktion, false, "google/gemini-3.1-flash-lite", "",
         "", nullptr, "aus", "deepseek", "deepseek-v4-pro", false, false, "-", false, false},
        {"vision dsgvo aus", Aufgabe::vision, false, "", "openai", "gpt", "sk", "aus", "mistral",
         "mistral-medium-latest", false, false, "-", false, false},
        {"vision dsgvo an", Aufgabe::vision, true, "", "openai", "gpt", "sk", "aus", "mistral",
         "mistral-medium-latest", false, false, "-", false, false},
        {"anthropic mittel", Aufgabe::cleanup, true, "", "anthropic", "claude", "ak", "mittel",
         "byok", "claude", true, true, R"({"thinking":{"budget_tokens":8192,"type":"enabled"}})",
         false, false},
        {"ollama ohne key", Aufgabe::cleanup, true, "", "ollama", "llama3", nullptr, "aus", "byok",
         "llama3", true, false, "-", false, false},
        {"openai ohne key", Aufgabe::cleanup, true, "", "openai", "gpt", nullptr, "aus", "mistral",
         "mistral-medium-latest", false, false, "-", true, false},
        {"openai leerer key", Aufgabe::cleanup, true, "", "openai", "gpt", "", "aus", "mistral",
         "mistral-medium-latest", false, false, "-", true, false},
        {"modell leer", Aufgabe::cleanup, true, "", "openai", "", "sk", "aus", "mistral",
         "mistral-medium-latest", false, false, "-", true, false},
        {"unbekannter provider", Aufgabe::aktion, true, "", "OpenAI", "gpt", "sk", "aus", "mistral",
         "mistral-large-latest", false, false, "-", false, false},
        {"deepseek aus", Aufgabe::aktion, false, "", "deepseek", "ds", "k", "aus", "byok", "ds",
         true, false, "-", false, false},
        {"deepseek fremde stufe", Aufgabe::aktion, false, "", "deepseek", "ds", "k", "minimal",
         "byok", "ds", true, false, R"({"thinking":{"type":"disabled"}})", false, false},
        {"kimicoding normal", Aufgabe::cleanup, true, "", "kimicoding", "k2", "k", "normal", "byok",
         "k2", true, false, "-", false, true},
        {"moonshot ohne stufen", Aufgabe::cleanup, true, "", "moonshot", "kimi", "k", "max", "byok",
         "kimi", true, false, "-", false, false},
        {"openai high", Aufgabe::aktion, true, "", "openai", "o3", "sk", "high", "byok", "o3", true,
         false, R"({"reasoning_effort":"high"})", false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // One fixture object serves all rows. The key "sk" from the vision rows would otherwise
        // still be there for "openai ohne key" and turn it into a direct request.
        schluessel.clear();
        stufen.clear();
        auto e = eingaben();
        e.dsgvoModus = f.dsgvo;
        e.diktatModell = QString::fromLatin1(f.diktatModell);
        const QString provider = QString::fromLatin1(f.provider);
        const QString modell = QString::fromLatin1(f.modell);
        // Cleanup reads the dictation slot, the other two tasks the agent slot. Filling the wrong
        // one would make each own-key row fall back to the backend.
        if (f.aufgabe == Aufgabe::cleanup) {
            e.byokDiktatProvider = provider;
            e.byokDiktatModell = modell;
        } else {
            e.byokAgentProvider = provider;
            e.byokAgentModell = modell;
        }
        // nullptr stores nothing, while "" stores an empty key, so both rows without a usable key
        // are really different inputs.
        if (f.key) schluessel[provider] = QString::fromLatin1(f.key);
        // The key must be built just like in the lookup of the fixture, or the level would read as
        // "aus".
        stufen[provider + ":" + modell] = QString::fromLatin1(f.stufe);

        const auto k = GroqKonfiguration::fuer(f.aufgabe, e);
        EXPECT_EQ(k.backend, f.backend);
        EXPECT_EQ(k.chatModell, f.chatModell);
        EXPECT_EQ(k.direkt, f.direkt);
        EXPECT_EQ(k.anthropic, f.anthropic);
        EXPECT_EQ(kompakt(k.thinkingParams), QString::fromLatin1(f.params));
        // The optional is compared as a whole, so a purpose set to an empty string would fail too.
        EXPECT_EQ(k.zweck, f.zweck ? std::optional<QString>("cleanup") : std::nullopt);
        EXPECT_EQ(k.temperaturWeglassen, f.ohneTemperatur);
        // The speech model does not depend on task, mode or own key.
        EXPECT_EQ(k.sttModell, "voxtral-mini-latest");
        if (f.direkt) {
            // Relies on each direct row naming a provider from the catalogue, since the result is
            // dereferenced right after.
            const auto p = BYOKProviderKatalog::finde(provider);
            EXPECT_EQ(k.baseURL, QUrl(p->baseURL));
            // For ollama without a key the result is an empty string; the account token must not
            // take its place.
            EXPECT_EQ(k.apiKey, f.key ? QString::fromLatin1(f.key) : QString());
            // The device id belongs to the backend and is not passed to a provider.
            EXPECT_FALSE(k.geraeteID);
        } else {
            EXPECT_EQ(k.baseURL, GroqKonfiguration::proxyBasis());
            // Also holds for the rows with a stored "sk": a key of the user never ends up in a
            // backend request.
            EXPECT_EQ(k.apiKey, "konto-token");
            EXPECT_EQ(k.geraeteID, QString("geraet"));
        }
    }
}

TEST_F(Konfiguration, ProxyURLGiltFuerAufgaben) {
    auto e = eingaben();
    e.proxyURL = "http://127.0.0.1:8000/openai/v1";
    // A loopback address is used exactly as set, with its port and path.
    EXPECT_EQ(GroqKonfiguration::fuer(Aufgabe::cleanup, e).baseURL.toString(), e.proxyURL);
    e.proxyURL = "http://backend.example/openai/v1";
    // Plain http to another host is refused here as well, so the task gets the default address.
    EXPECT_EQ(GroqKonfiguration::fuer(Aufgabe::aktion, e).baseURL, GroqKonfiguration::proxyBasis());
}

// A provider address that does not parse must not send the user's key to the backend.
TEST_F(Konfiguration, UnbrauchbareProviderAdresseBehaeltDenKey) {
    const auto k = GroqKonfiguration::byok("http://a b", "geheim", "m", false, std::nullopt, false);
    // The address falls back to the backend, so the key has to be emptied at the same time. The
    // configuration still calls itself direct and "byok", which means those two fields alone do
    // not tell where the request goes.
    EXPECT_EQ(k.baseURL, GroqKonfiguration::proxyBasis());
    EXPECT_EQ(k.apiKey, "");
    EXPECT_TRUE(k.direkt);
    EXPECT_EQ(k.backend, "byok");

    // The counterpart with an address that parses: the key is kept, and the two flags, true here
    // and false above, are passed through.
    const auto gut =
        GroqKonfiguration::byok("https://api.example/v1", "geheim", "m", true, std::nullopt, true);
    EXPECT_EQ(gut.apiKey, "geheim");
    EXPECT_TRUE(gut.anthropic);
    EXPECT_TRUE(gut.temperaturWeglassen);
}

TEST(Modellwahl, Tabelle) {
    using M = std::pair<QString, QString>;
    EXPECT_EQ(Modellwahl::backendUndModell(Aufgabe::cleanup, true),
              M("mistral", "mistral-medium-latest"));
    EXPECT_EQ(Modellwahl::backendUndModell(Aufgabe::cleanup, false),
              M("deepseek", "deepseek-v4-flash"));
    EXPECT_EQ(Modellwahl::backendUndModell(Aufgabe::aktion, true),
              M("mistral", "mistral-large-latest"));
    EXPECT_EQ(Modellwahl::backendUndModell(Aufgabe::aktion, false),
              M("deepseek", "deepseek-v4-pro"));
    EXPECT_EQ(Modellwahl::backendUndModell(Aufgabe::vision, false),
              M("mistral", "mistral-medium-latest"));
    // A given pair is returned as it is, even for names no backend knows and with GDPR mode on.
    EXPECT_EQ(Modellwahl::backendUndModell(Aufgabe::vision, true, M("x", "y")), M("x", "y"));
}

// The same factories over the real settings store and keychain store.
TEST_F(Konfiguration, AusDenEinstellungen) {
    // Puts the key store on a fake, so the test does not touch the keychain of the machine. The
    // installation is global and is undone in the last line.
    SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
    Einstellungen einst(Speicher::imSpeicher());

    // Nothing stored: GDPR mode is on by default.
    auto k = GroqKonfiguration::fuer(Aufgabe::cleanup, einst);
    EXPECT_EQ(k.backend, "mistral");
    EXPECT_EQ(k.chatModell, "mistral-medium-latest");
    EXPECT_EQ(k.zweck, QString("cleanup"));
    EXPECT_FALSE(k.thinkingParams);

    einst.setze(Einst::proxyURL, "http://127.0.0.1:8000/openai/v1");
    einst.setze(Einst::dsgvoModus, false);
    einst.setze(Einst::diktatModell, "openai/gpt-4o-mini");
    // A configuration is a snapshot of the settings, so it has to be built again after every
    // change.
    k = GroqKonfiguration::fuer(Aufgabe::cleanup, einst);
    EXPECT_EQ(k.baseURL.toString(), "http://127.0.0.1:8000/openai/v1");
    // The curated model decides the backend: this one goes to openrouter, which takes effect only
    // because GDPR mode was switched off above.
    EXPECT_EQ(k.backend, "openrouter");
    EXPECT_EQ(kompakt(k.thinkingParams), R"({"reasoning_effort":"low"})");

    einst.setze(Einst::byokDiktatProvider, "anthropic");
    einst.setze(Einst::byokDiktatModell, "claude");
    k = GroqKonfiguration::fuer(Aufgabe::cleanup, einst);
    // Provider and model alone do not switch to the direct way; until a key exists, the backend
    // stays in use.
    EXPECT_FALSE(k.direkt); // no key stored yet
    // ASSERT, because all checks after this depend on the key being stored.
    ASSERT_TRUE(SchluesselTresor::speichere("ak-1", "anthropic"));
    // The level is saved per provider and model. "gross" gives a budget of 32768 tokens, four
    // times the 8192 of "mittel" in the table above.
    einst.setzeThinkingStufe("gross", "anthropic", "claude");
    k = GroqKonfiguration::fuer(Aufgabe::cleanup, einst);
    EXPECT_TRUE(k.direkt);
    EXPECT_TRUE(k.anthropic);
    EXPECT_EQ(k.apiKey, "ak-1");
    EXPECT_EQ(kompakt(k.thinkingParams),
              R"({"thinking":{"budget_tokens":32768,"type":"enabled"}})");

    // Built from the same settings, this one ignores the own key but follows the proxy address.
    const auto batch = GroqKonfiguration::ausEinstellungen(einst);
    EXPECT_FALSE(batch.direkt);
    EXPECT_EQ(batch.apiKey, "konto-token");
    EXPECT_EQ(batch.baseURL.toString(), "http://127.0.0.1:8000/openai/v1");
    // Removes the fake with its stored key, so later tests do not find "ak-1".
    SchluesselTresor::installiere(nullptr);
}
