// The agent's tool-calling sender against a loopback provider: plain and streamed replies,
// tool calls assembled from fragments, the live "text" argument of the answer tools.
#include "VokamiCore/Dienste/GroqChatSender.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Hilfen/Aufgaben.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {

// Compact output contains no line breaks, so a payload stays on one line, as the data field of a
// server-sent event needs.
QString kompakt(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// One streamed chunk carrying tool-call fragments.
QString aufrufNutzlast(const QJsonArray& fragmente) {
    return kompakt(QJsonObject{
        {"choices", QJsonArray{QJsonObject{{"index", 0},
                                           {"delta", QJsonObject{{"tool_calls", fragmente}}}}}}});
}

// Leaves out each part that is empty, the way a stream names a call once and then sends only more
// arguments: fragment(0, "", "", "x") gives {"index":0,"function":{"arguments":"x"}}. An undefined
// index drops the "index" key altogether.
QJsonObject fragment(const QJsonValue& index, const QString& id, const QString& name,
                     const QString& argumente) {
    QJsonObject f;
    if (!index.isUndefined()) f.insert("index", index);
    if (!id.isEmpty()) f.insert("id", id);
    QJsonObject funktion;
    if (!name.isEmpty()) funktion.insert("name", name);
    if (!argumente.isEmpty()) funktion.insert("arguments", argumente);
    // With neither name nor arguments there is no "function" key at all, so fragment("x", "", "",
    // "") is just {"index":"x"}.
    if (!funktion.isEmpty()) f.insert("function", funktion);
    return f;
}

// The finished form of a call, as the sender must hand it back. "arguments" is a string holding
// JSON, not a nested object, so expected values are compared character by character, spaces
// included.
QJsonObject aufruf(const QString& id, const QString& name, const QString& argumente) {
    return QJsonObject{{"id", id},
                       {"type", "function"},
                       {"function", QJsonObject{{"name", name}, {"arguments", argumente}}}};
}

// Compared whole with the "tools" of the request body, so nested keys such as "strict" and
// "additionalProperties" must reach the provider unchanged.
const QJsonArray werkzeuge{QJsonObject{
    {"type", "function"},
    {"function", QJsonObject{{"name", "antworte"},
                             {"strict", true},
                             {"parameters",
                              QJsonObject{{"type", "object"}, {"additionalProperties", false}}}}}}};

const QJsonArray nachrichten{QJsonObject{{"role", "system"}, {"content", "S"}},
                             QJsonObject{{"role", "user"}, {"content", "F"}}};

// GoogleTest builds a new fixture for each test, so the deltas and the counter start empty. Within
// one test they add up over several calls of sende(), and a test that checks them again has to
// clear them or count on.
class ChatSenderTest : public ::testing::Test {
protected:
    ChatGegenstelle provider;
    SofortPlaner planer;
    QStringList deltas;
    int neueNachrichten = 0;

    // The configured model differs from the "agent-modell" that the senders are given, so a
    // request body shows which of the two went out. The connection keeps a pointer to planer, a
    // fixture member that outlives the senders made in the test bodies.
    GroqVerbindung verbindung(std::optional<QJsonObject> thinking = std::nullopt,
                              bool ohneTemperatur = false) {
        return GroqVerbindung(GroqKonfiguration::byok(provider.basisURL(), "sk", "konfig-modell",
                                                      false, std::move(thinking), ohneTemperatur),
                              nullptr, &planer);
    }
    GroqChatSender einfach(GroqVerbindung v) {
        return GroqChatSender(std::move(v), "agent-modell", 0.2);
    }
    // Passing the two callbacks is what makes the sender stream: the one from einfach() sends
    // "stream": false. Both callbacks capture the fixture, so the sender must not outlive it.
    GroqChatSender gestreamt() {
        return GroqChatSender(
            verbindung(), "agent-modell", 0.2, [this] { ++neueNachrichten; },
            [this](const QString& t) { deltas << t; });
    }
    void skripteStrom(const QStringList& nutzlasten) {
        provider.http().skripte("POST", provider.pfad("chat/completions"),
                                Antwort::sse(nutzlasten));
    }
    void skripteNachricht(const QJsonObject& nachricht) {
        provider.http().skripte(
            "POST", provider.pfad("chat/completions"),
            Antwort::json(
                200,
                QJsonDocument(QJsonObject{
                    {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", nachricht}}}}})));
    }
    // With no request recorded this gives an empty object, so a comparison fails normally; last()
    // on an empty list is not allowed.
    QJsonObject letzterKoerper() {
        const auto a = provider.chatAnfragen();
        return a.isEmpty() ? QJsonObject{} : a.last().json().object();
    }
};

} // namespace

TEST_F(ChatSenderTest, EinfacheAnfrage) {
    auto sender = einfach(verbindung(QJsonObject{{"reasoning_effort", "low"}}));
    const QJsonObject antwort = ergebnis(sender.sende(nachrichten, werkzeuge));
    EXPECT_EQ(antwort, (QJsonObject{{"role", "assistant"}, {"content", "Hallo Welt."}}));
    // The whole body is compared, so an extra key fails as surely as a missing one.
    // "reasoning_effort" has to lie at the top level beside "model", not in an object of its own.
    EXPECT_EQ(letzterKoerper(), (QJsonObject{{"model", "agent-modell"},
                                             {"stream", false},
                                             {"temperature", 0.2},
                                             {"reasoning_effort", "low"},
                                             {"messages", nachrichten},
                                             {"tools", werkzeuge}}));
    EXPECT_EQ(provider.chatAnfragen().last().header("Content-Type"), "application/json");

    // No tools: no "tools" key; a provider that forbids a temperature gets none.
    auto ohne = einfach(verbindung(std::nullopt, true));
    ergebnis(ohne.sende(nachrichten, {}));
    EXPECT_EQ(
        letzterKoerper(),
        (QJsonObject{{"model", "agent-modell"}, {"stream", false}, {"messages", nachrichten}}));
}

TEST_F(ChatSenderTest, EinfacheAntwortMitWerkzeugaufrufen) {
    // The content is null rather than an empty string, and must come back as null: a message with
    // tool calls passes through as the provider sent it.
    const QJsonObject nachricht{
        {"role", "assistant"},
        {"content", QJsonValue::Null},
        {"tool_calls", QJsonArray{aufruf("c1", "lies_datei", "{\"pfad\":\"a\"}"),
                                  aufruf("c2", "lies_datei", "{\"pfad\":\"b\"}")}}};
    skripteNachricht(nachricht);
    auto sender = einfach(verbindung());
    EXPECT_EQ(ergebnis(sender.sende(nachrichten, werkzeuge)), nachricht);

    // Both the thinking block and the line break after it are removed, leaving "Fertig".
    skripteNachricht(QJsonObject{{"role", "assistant"}, {"content", "<think>a</think>\nFertig"}});
    EXPECT_EQ(ergebnis(sender.sende(nachrichten, werkzeuge)),
              (QJsonObject{{"role", "assistant"}, {"content", "Fertig"}}));

    // An empty "choices" list is no error: the result is an object with empty content and, unlike
    // a real reply, no "role".
    provider.http().skripte(
        "POST", provider.pfad("chat/completions"),
        Antwort::json(200, QJsonDocument(QJsonObject{{"choices", QJsonArray{}}})));
    EXPECT_EQ(ergebnis(sender.sende(nachrichten, werkzeuge)), (QJsonObject{{"content", ""}}));

    provider.http().skripte("POST", provider.pfad("chat/completions"), Antwort::text(400, "nein"));
    EXPECT_THROW(ergebnis(sender.sende(nachrichten, werkzeuge)), DienstFehler);
}

TEST_F(ChatSenderTest, GestreamteAufrufeNachIndex) {
    // Index 1 opens before index 0, and text arrives between the fragments. Pieces are joined per
    // index: for index 1 the name is "lies_" + "datei" and the arguments are {"pfad" + :"b"}. The
    // result lists the calls by index, so id-a comes first although id-b was seen first.
    skripteStrom({
        ChatGegenstelle::deltaNutzlast("<think>plane</think>Ich "),
        aufrufNutzlast({fragment(1, "id-b", "lies_", "")}),
        aufrufNutzlast({fragment(0, "id-a", "lies_datei", "")}),
        ChatGegenstelle::deltaNutzlast("schaue nach."),
        aufrufNutzlast({fragment(0, "", "", "{\"pfad\":"), fragment(1, "", "datei", "{\"pfad\"")}),
        aufrufNutzlast({fragment(0, "", "", "\"a\"}")}),
        aufrufNutzlast({fragment(1, "", "", ":\"b\"}")}),
    });
    auto sender = gestreamt();
    const QJsonObject antwort = ergebnis(sender.sende(nachrichten, werkzeuge));
    EXPECT_EQ(antwort,
              (QJsonObject{
                  {"role", "assistant"},
                  {"content", "Ich schaue nach."},
                  {"tool_calls", QJsonArray{aufruf("id-a", "lies_datei", "{\"pfad\":\"a\"}"),
                                            aufruf("id-b", "lies_datei", "{\"pfad\":\"b\"}")}}}));
    // Only clean text is shown.
    EXPECT_EQ(deltas, (QStringList{"Ich ", "schaue nach."}));
    // One announcement for the whole reply, not one for each chunk or tool call.
    EXPECT_EQ(neueNachrichten, 1);
    EXPECT_EQ(letzterKoerper().value("stream"), QJsonValue(true));
    EXPECT_EQ(letzterKoerper().value("tools"), QJsonValue(werkzeuge));
}

TEST_F(ChatSenderTest, SichtbarerTextOhneDenken) {
    // The tags are cut across chunks. "Gut " is shown at once while "<thi" is held back, since it
    // may begin a tag; the second chunk completes the tag and shows nothing; the third closes the
    // block and shows " so". The content has two spaces after "Gut" because the blanks on both
    // sides of the removed block stay.
    skripteStrom({ChatGegenstelle::deltaNutzlast("Gut <thi"),
                  ChatGegenstelle::deltaNutzlast("nk>geheim</th"),
                  ChatGegenstelle::deltaNutzlast("ink> so"), ChatGegenstelle::deltaNutzlast(" <")});
    auto sender = gestreamt();
    EXPECT_EQ(ergebnis(sender.sende(nachrichten, {})),
              (QJsonObject{{"role", "assistant"}, {"content", "Gut  so <"}}));
    // The last "<" waits for the end of the stream.
    EXPECT_EQ(deltas, (QStringList{"Gut ", " so", " ", "<"}));
}

TEST_F(ChatSenderTest, AufrufeOhneIdBekommenEindeutigeIds) {
    // Index 0 would become call_0, but the provider uses that id for index 2, so the generated one
    // gives way and becomes call_0_2. This can only be settled once all fragments are in, as the
    // real id comes later. The fragment with index "x" joins call 0 and adds no fourth call.
    skripteStrom({
        aufrufNutzlast({fragment(0, "", "suche", "{\"q\":\"a\"}")}),
        aufrufNutzlast({fragment(1, "", "suche", "{\"q\":\"b\"}")}),
        aufrufNutzlast({fragment(2, "call_0", "suche", "{}")}), // a real id that looks generated
        aufrufNutzlast({fragment("x", "", "", "")}),            // no integer index: counts as 0
    });
    auto sender = gestreamt();
    const QJsonArray aufrufe =
        ergebnis(sender.sende(nachrichten, {})).value("tool_calls").toArray();
    ASSERT_EQ(aufrufe.size(), 3);
    QStringList ids;
    for (const auto& a : aufrufe)
        ids << a.toObject().value("id").toString();
    EXPECT_EQ(ids, (QStringList{"call_0_2", "call_1", "call_0"}));
    EXPECT_EQ(aufrufe[1].toObject(), aufruf("call_1", "suche", "{\"q\":\"b\"}"));
}

TEST_F(ChatSenderTest, AntwortWerkzeugStreamtSeinenText) {
    const QString args =
        QStringLiteral(R"({"text":"Zeile 1\nGr\u00fc\u00dfe \ud83d\ude00 \"ok\""})");
    QStringList nutzlasten{aufrufNutzlast({fragment(0, "c", "antworte", "")})};
    for (const QChar c : args) // the arguments one character at a time
        nutzlasten << aufrufNutzlast({fragment(0, "", "", QString(c))});
    skripteStrom(nutzlasten);
    auto sender = gestreamt();
    const QJsonObject antwort = ergebnis(sender.sende(nachrichten, werkzeuge));
    // Only the joined text is fixed; where the increments are cut is left open.
    EXPECT_EQ(deltas.join(QString()), "Zeile 1\nGrüße 😀 \"ok\"");
    EXPECT_GT(deltas.size(), 5); // it came while the model was writing
    // The shown text is decoded, but the call keeps its arguments exactly as received, escapes
    // included.
    EXPECT_EQ(antwort.value("tool_calls").toArray(), QJsonArray{aufruf("c", "antworte", args)});
    // Text shown from the arguments does not count as message content, so the content stays empty.
    EXPECT_EQ(antwort.value("content"), QJsonValue(""));

    // The same call at index 1, or another tool at index 0, shows nothing.
    for (const auto& [index, name] : {std::pair{1, "antworte"}, std::pair{0, "lies_datei"}}) {
        deltas.clear();
        skripteStrom({aufrufNutzlast({fragment(index, "c", name, R"({"text":"geheim"})")})});
        ergebnis(sender.sende(nachrichten, werkzeuge));
        EXPECT_TRUE(deltas.isEmpty()) << name;
    }
    // A second tool whose "text" is shown live; here the whole call comes in a single fragment.
    deltas.clear();
    skripteStrom({aufrufNutzlast({fragment(0, "c", "ersetze_auswahl", R"({"text":"neu"})")})});
    ergebnis(sender.sende(nachrichten, werkzeuge));
    EXPECT_EQ(deltas, QStringList{"neu"});
}

TEST_F(ChatSenderTest, LeererStrom) {
    // A stream without any chunk still gives a complete assistant message, without a "tool_calls"
    // key, and the new message is announced although no text follows.
    skripteStrom({});
    auto sender = gestreamt();
    EXPECT_EQ(ergebnis(sender.sende(nachrichten, werkzeuge)),
              (QJsonObject{{"role", "assistant"}, {"content", ""}}));
    EXPECT_TRUE(deltas.isEmpty());
    EXPECT_EQ(neueNachrichten, 1);

    provider.http().skripte("POST", provider.pfad("chat/completions"), Antwort::text(429, "voll"));
    try {
        ergebnis(sender.sende(nachrichten, werkzeuge));
        // Without this line the test would pass if sende() returned instead of throwing.
        ADD_FAILURE() << "kein Fehler";
    } catch (const DienstFehler& f) {
        EXPECT_EQ(f, DienstFehler::http(429, "stream"));
    }
    EXPECT_EQ(provider.chatAnfragen().size(), 2); // a stream is never repeated
}
