// The chat client against loopback peers of the backend, an OpenAI-compatible provider and
// the Anthropic Messages interface: bodies and headers on the wire, answers, streaming.
#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/AnthropicGegenstelle.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/TestKonfiguration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {

// Survives in both texts on the way to the backend; for a provider or Anthropic it becomes a line
// break in the system text, so "A", separator, "B" is sent as "A\nB".
const QString trenner = QStringLiteral("\u241e");

// GoogleTest builds a fresh fixture for each test, so recorded requests and scripted answers start
// anew. The connections hold a plain pointer to the planner here, which therefore has to outlive
// every chat built from it.
class ChatAufrufe : public ::testing::Test {
protected:
    BackendGegenstelle backend;
    ChatGegenstelle provider;
    AnthropicGegenstelle anthropic;
    SofortPlaner planer;

    // The token reappears on the wire as "Bearer tok" and the purpose as the X-Zweck header.
    GroqKonfiguration backendCleanup() {
        return backendKonfig(backend.basisURL(), "tok", "geraet-1", QStringLiteral("cleanup"));
    }
    // With the defaults no reasoning parameters are set and the temperature is sent; passing true
    // as the second argument leaves it out of the body.
    GroqKonfiguration providerKonfig(std::optional<QJsonObject> thinking = std::nullopt,
                                     bool ohneTemperatur = false) {
        return GroqKonfiguration::byok(provider.basisURL(), "sk-1", "gpt-x", false,
                                       std::move(thinking), ohneTemperatur);
    }
    // Sets both reasoning parameters and the no-temperature flag, although the Anthropic body is
    // expected to follow neither of them.
    GroqKonfiguration anthropicKonfig() {
        return GroqKonfiguration::byok(anthropic.basisURL(), "ak-1", "claude-x", true,
                                       QJsonObject{{"thinking", "an"}}, true);
    }
    GroqChat chat(GroqKonfiguration k) {
        return GroqChat(GroqVerbindung(std::move(k), nullptr, &planer));
    }
    // The body of the only request the peer saw on that path.
    static QJsonObject einzigerKoerper(const QList<Anfrage>& anfragen) {
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // recorded and the run continues. The fallback to an empty object keeps first() from being
        // called on an empty list.
        EXPECT_EQ(anfragen.size(), 1);
        return anfragen.isEmpty() ? QJsonObject{} : anfragen.first().json().object();
    }
    static QJsonArray zweiNachrichten(const QString& system, const QString& nutzer) {
        return QJsonArray{QJsonObject{{"role", "system"}, {"content", system}},
                          QJsonObject{{"role", "user"}, {"content", nutzer}}};
    }
};

// Collects one streamed run: the pieces handed to the callback in order, and the text returned at
// the end, which may differ from the joined pieces by outer whitespace.
struct Strom {
    QStringList inkremente;
    QString ergebnis;
};

} // namespace

TEST_F(ChatAufrufe, EinfachUeberDasBackend) {
    // The think block is removed first and the rest is then trimmed, which leaves "Hallo Welt."
    // without the line breaks and the outer spaces.
    backend.chatAntwort = "<think>erst denken</think>\n\n Hallo Welt. ";
    const QString text =
        ergebnis(chat(backendCleanup()).fuehreAus("A" + trenner + "B", "N" + trenner + "U"));
    EXPECT_EQ(text, "Hallo Welt.");
    const auto anfragen = backend.chatAnfragen();
    ASSERT_EQ(anfragen.size(), 1);
    EXPECT_EQ(anfragen[0].methode, "POST");
    EXPECT_EQ(anfragen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(anfragen[0].header("X-Zweck"), "cleanup");
    EXPECT_EQ(anfragen[0].header("Authorization"), "Bearer tok");
    // The backend gets the separator in both texts.
    EXPECT_EQ(
        anfragen[0].json().object(),
        (QJsonObject{{"model", "mistral-medium-latest"},
                     {"stream", false},
                     {"temperature", 0.2},
                     {"messages", zweiNachrichten("A" + trenner + "B", "N" + trenner + "U")}}));
}

// The call passes 0.7 while the reasoning object holds 1, and 1 is what gets sent. The model named
// in the call likewise wins over the configured "gpt-x".
TEST_F(ChatAufrufe, EinfachDirektZumProvider) {
    // Reasoning parameters override the temperature; the separator becomes a line break in
    // the system text only.
    const QString text = ergebnis(
        chat(providerKonfig(QJsonObject{{"temperature", 1}, {"reasoning_effort", "high"}}))
            .fuehreAus("A" + trenner + "B" + trenner, "N" + trenner, "anderes-modell", 0.7));
    EXPECT_EQ(text, "Hallo Welt.");
    EXPECT_EQ(einzigerKoerper(provider.chatAnfragen()),
              (QJsonObject{{"model", "anderes-modell"},
                           {"stream", false},
                           {"temperature", 1},
                           {"reasoning_effort", "high"},
                           {"messages", zweiNachrichten("A\nB\n", "N" + trenner)}}));
    EXPECT_FALSE(provider.chatAnfragen()[0].hatHeader("X-Zweck"));

    // Forgets the recorded request, because einzigerKoerper expects exactly one and the next call
    // adds another.
    provider.http().vergiss();
    ergebnis(chat(providerKonfig(std::nullopt, true)).fuehreAus("S", "N"));
    const QJsonObject ohne = einzigerKoerper(provider.chatAnfragen());
    EXPECT_FALSE(ohne.contains("temperature"));
    // Without a model in the call, the configured one is used.
    EXPECT_EQ(ohne.value("model"), QJsonValue("gpt-x"));
}

// The system text travels in a field of its own here, which leaves the user text as the single
// message. The absent model falls back to the configured "claude-x".
TEST_F(ChatAufrufe, Anthropic) {
    anthropic.antwort = "<thinking>hm</thinking> Antwort ";
    const QString text =
        ergebnis(chat(anthropicKonfig()).fuehreAus("A" + trenner + "B", "N", std::nullopt, 0.2));
    EXPECT_EQ(text, "Antwort");
    const auto anfragen = anthropic.http().anfragen();
    ASSERT_EQ(anfragen.size(), 1);
    EXPECT_EQ(anfragen[0].pfad, "/v1/messages");
    EXPECT_EQ(anfragen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(anfragen[0].header("x-api-key"), "ak-1");
    // Temperature despite the provider's flag; no reasoning parameters, no "stream".
    EXPECT_EQ(
        anfragen[0].json().object(),
        (QJsonObject{{"model", "claude-x"},
                     {"max_tokens", 4096},
                     {"system", "A\nB"},
                     {"temperature", 0.2},
                     {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", "N"}}}}}));
}

// A ready-made list goes out untouched: even the separator in the system message stays, unlike in
// the form with two texts. The 0.2 passed in is dropped because of the flag, while top_k is merged
// into the body.
TEST_F(ChatAufrufe, Nachrichtenliste) {
    const QJsonArray nachrichten{QJsonObject{{"role", "system"}, {"content", "S" + trenner}},
                                 QJsonObject{{"role", "user"}, {"content", "a"}},
                                 QJsonObject{{"role", "assistant"}, {"content", "b"}},
                                 QJsonObject{{"role", "user"}, {"content", "c"}}};
    EXPECT_EQ(
        ergebnis(
            chat(providerKonfig(QJsonObject{{"top_k", 3}}, true)).fuehreAus(nachrichten, "m", 0.2)),
        "Hallo Welt.");
    EXPECT_EQ(
        einzigerKoerper(provider.chatAnfragen()),
        (QJsonObject{{"model", "m"}, {"stream", false}, {"top_k", 3}, {"messages", nachrichten}}));
}

// A whole answer without text is an empty one; a body that is no JSON object broke off or is
// no answer at all, never an empty clean-up.
TEST_F(ChatAufrufe, AntwortOhneTextIstLeerUndKeinFehler) {
    const QString pfad = provider.pfad("chat/completions");
    // Two answers are queued for the same path and used up in order: the first call gets the empty
    // choices, the second the text that is no JSON.
    provider.http().skripte(
        "POST", pfad, Antwort::json(200, QJsonDocument(QJsonObject{{"choices", QJsonArray{}}})));
    provider.http().skripte("POST", pfad, Antwort::text(200, "kein json"));
    EXPECT_EQ(ergebnis(chat(providerKonfig()).fuehreAus("S", "N")), "");
    // Caught by hand because the error's value is compared, not just its type; ADD_FAILURE covers
    // the case that nothing is thrown.
    try {
        ergebnis(chat(providerKonfig()).fuehreAus("S", "N"));
        ADD_FAILURE() << "kein Fehler";
    } catch (const DienstFehler& f) {
        EXPECT_EQ(f, DienstFehler::ungueltigeAntwort());
    }
}

TEST_F(ChatAufrufe, FehlerWerdenWeitergereicht) {
    // A backend request without token and device id is refused before anything is sent.
    GroqKonfiguration ohneKey = backendCleanup();
    // Token and device id are both removed, and the empty request list below proves that neither
    // the plain nor the streamed call reached the peer.
    ohneKey.apiKey.clear();
    ohneKey.geraeteID.reset();
    EXPECT_THROW(ergebnis(chat(ohneKey).fuehreAus("S", "N")), DienstFehler);
    EXPECT_THROW(ergebnis(chat(ohneKey).fuehreAusGestreamt("S", "N", {})), DienstFehler);
    EXPECT_TRUE(backend.chatAnfragen().isEmpty());

    // A busy service is asked again; a refused stream is not.
    const QString pfad = provider.pfad("chat/completions");
    // One 503 is scripted, after which the peer gives its usual answer. Two requests are therefore
    // the refused one and its single repeat.
    provider.http().skripte("POST", pfad, Antwort::text(503, "busy"));
    EXPECT_EQ(ergebnis(chat(providerKonfig()).fuehreAus("S", "N")), "Hallo Welt.");
    EXPECT_EQ(provider.chatAnfragen().size(), 2);

    provider.http().vergiss();
    // The earlier 503 is used up, so the streamed call needs its own. Its error carries the fixed
    // text "stream" instead of the body "busy".
    provider.http().skripte("POST", pfad, Antwort::text(503, "busy"));
    try {
        ergebnis(chat(providerKonfig()).fuehreAusGestreamt("S", "N", {}));
        ADD_FAILURE() << "kein Fehler";
    } catch (const DienstFehler& f) {
        EXPECT_EQ(f, DienstFehler::http(503, "stream"));
    }
    EXPECT_EQ(provider.chatAnfragen().size(), 1);
}

// How streamed chunks become clean increments, and that the increments joined are always
// the clean text (the pipeline types them and counts on it).
TEST_F(ChatAufrufe, GestreamteInkremente) {
    // The increments are what the callback must receive piece by piece, and the result is the
    // trimmed text returned at the end. Two blank chunks, for example, are passed on as they are,
    // yet the result is empty.
    struct Fall {
        const char* name;
        QStringList teile;
        QStringList inkremente;
        QString ergebnis;
    };
    // Text that could be the start of a tag is held back until later chunks decide. After "a <"
    // just "a " is delivered; "b> c" then rules out a tag, and "<b> c" follows in one piece. If
    // the stream ends on "<thi", the held part is delivered as text. Inside an open block nothing
    // is delivered, even if the closing tag never comes.
    const QList<Fall> faelle = {
        {"einfach", {"Hallo", " Welt."}, {"Hallo", " Welt."}, "Hallo Welt."},
        {"Denkblock vorab",
         {"<think>", "x", "</think>", "Hallo", " Welt"},
         {"Hallo", " Welt"},
         "Hallo Welt"},
        {"öffnender Tag geteilt", {"<thi", "nk>geheim</think>", "Hallo"}, {"Hallo"}, "Hallo"},
        {"Tag in Großbuchstaben geteilt",
         {"Ja <TH", "INKING>geheim", "</THINKING> gut"},
         {"Ja ", " gut"},
         "Ja  gut"},
        {"schließender Tag geteilt", {"<think>a</thi", "nk>B"}, {"B"}, "B"},
        {"Kleiner-als ohne Tag", {"a <", "b> c"}, {"a ", "<b> c"}, "a <b> c"},
        {"Tag-Anfang am Ende ist Text", {"a <thi"}, {"a ", "<thi"}, "a <thi"},
        {"offener Block verschluckt den Rest",
         {"Hallo", " <think>denk", "weiter"},
         {"Hallo", " "},
         "Hallo"},
        {"nur Denken", {"<think>abc</think>"}, {}, ""},
        {"nur Leerraum", {"  ", "\n"}, {"  ", "\n"}, ""},
        {"schließender Tag ohne öffnenden", {"a</think>", "b"}, {"a</think>", "b"}, "a</think>b"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each element is streamed as a chunk of its own, so the splits in the table are the
        // splits the client sees.
        provider.chatTeile = f.teile;
        Strom s;
        s.ergebnis =
            ergebnis(chat(providerKonfig()).fuehreAusGestreamt("S", "N", [&s](const QString& t) {
                s.inkremente << t;
            }));
        EXPECT_EQ(s.inkremente, f.inkremente);
        EXPECT_EQ(s.ergebnis, f.ergebnis);
        // Compares with stripping the whole text in one go, which shows that the chunk borders do
        // not change the outcome. The raw variant is used because the increments keep the outer
        // whitespace that the returned text loses.
        EXPECT_EQ(s.inkremente.join(QString()),
                  GroqChat::ohneDenkenRohtext(f.teile.join(QString())));
    }
}

TEST_F(ChatAufrufe, GestreamterKoerperUndTrenner) {
    backend.chatTeile = {"a"};
    // An empty callback is allowed; the stream is still read to its end and the text returned.
    ergebnis(chat(backendCleanup()).fuehreAusGestreamt("A" + trenner + "B", "N" + trenner, {}));
    EXPECT_EQ(einzigerKoerper(backend.chatAnfragen()),
              (QJsonObject{{"model", "mistral-medium-latest"},
                           {"stream", true},
                           {"temperature", 0.2},
                           {"messages", zweiNachrichten("A" + trenner + "B", "N" + trenner)}}));

    // This call goes to the other peer, so each peer has seen one request and nothing has to be
    // forgotten in between. Apart from "stream" being true, the body follows the same rules as in
    // the plain call.
    ergebnis(chat(providerKonfig(QJsonObject{{"reasoning_effort", "low"}}, true))
                 .fuehreAusGestreamt("A" + trenner + "B", "N" + trenner, {}));
    EXPECT_EQ(einzigerKoerper(provider.chatAnfragen()),
              (QJsonObject{{"model", "gpt-x"},
                           {"stream", true},
                           {"reasoning_effort", "low"},
                           {"messages", zweiNachrichten("A\nB", "N" + trenner)}}));
}

// Of the eight events just "Hallo" and "!" carry text. The finish reason comes second, so stopping
// there would lose both, and the empty delta must not reach the callback as an empty increment.
TEST_F(ChatAufrufe, LeereUndFremdeStueckeBeendenDenStromNicht) {
    const QString ende = R"({"choices":[{"index":0,"delta":{},"finish_reason":"stop"}]})";
    provider.http().skripte(
        "POST", provider.pfad("chat/completions"),
        Antwort::sse({ChatGegenstelle::deltaNutzlast(""), ende, "kein json",
                      R"({"choices":[{"delta":{"reasoning":"hm"}}]})", "[1,2]",
                      ChatGegenstelle::deltaNutzlast("Hallo"), R"({"usage":{"total_tokens":3}})",
                      ChatGegenstelle::deltaNutzlast("!")}));
    QStringList inkremente;
    EXPECT_EQ(
        ergebnis(chat(providerKonfig())
                     .fuehreAusGestreamt("S", "N", [&](const QString& t) { inkremente << t; })),
        "Hallo!");
    EXPECT_EQ(inkremente, (QStringList{"Hallo", "!"}));
}

TEST_F(ChatAufrufe, AbgerissenerStromBehaeltGelieferteInkremente) {
    Antwort a = Antwort::sse(
        {ChatGegenstelle::deltaNutzlast("Hallo"), ChatGegenstelle::deltaNutzlast(" Welt")}, false);
    // The connection is cut after the first piece, so " Welt" never arrives. The caller gets an
    // exception instead of a partial result, but keeps what the callback has already delivered.
    a.trennenNachStuecken = 1;
    provider.http().skripte("POST", provider.pfad("chat/completions"), a);
    QStringList inkremente;
    EXPECT_THROW(
        ergebnis(chat(providerKonfig())
                     .fuehreAusGestreamt("S", "N", [&](const QString& t) { inkremente << t; })),
        DienstFehler); // a cut answer, not a lost network
    EXPECT_EQ(inkremente, QStringList{"Hallo"});
}

TEST_F(ChatAufrufe, AbbruchBeendetDenStrom) {
    provider.chatTeile = {"a", "b", "c"};
    // The pause between the parts gives the stop request time to take effect before "b" is sent.
    provider.teilAbstandMs = 200;
    std::stop_source stopp;
    QStringList inkremente;
    // The stop is requested from inside the callback, while the stream is still being read. The
    // list and the stop source are captured by reference and have to live until the run has ended.
    const auto lauf = starte(chat(providerKonfig())
                                 .fuehreAusGestreamt(
                                     "S", "N",
                                     [&](const QString& t) {
                                         inkremente << t;
                                         stopp.request_stop();
                                     },
                                     stopp.get_token()));
    // A stop requested by the caller surfaces as Abbruch, which keeps it apart from the
    // DienstFehler of a broken stream.
    EXPECT_THROW(ergebnisVon(lauf), Abbruch);
    EXPECT_EQ(inkremente, QStringList{"a"});
}
