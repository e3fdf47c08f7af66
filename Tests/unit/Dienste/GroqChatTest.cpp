// The pure parts of the chat client: bodies, answers, reasoning removal.
#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Dienste/GroqChatSender.h"

#include "Hilfen/QtAusgabe.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
// Takes any JSON value as content, so the tests can also build answers holding null or a number.
QJsonObject chatAntwort(const QJsonValue& inhalt) {
    return QJsonObject{
        {"choices", QJsonArray{QJsonObject{
                        {"message", QJsonObject{{"role", "assistant"}, {"content", inhalt}}}}}}};
}
} // namespace

TEST(GroqChatStatik, OhneDenken) {
    struct Fall {
        const char* eingabe;
        const char* erwartet;
    };
    // The four tag names match in any case. A block that never closes swallows the rest, a closing
    // tag alone stays as text, and a tag with a space inside is no tag. Outer whitespace is
    // trimmed at the end, so an answer of nothing but reasoning becomes empty.
    const Fall faelle[] = {
        {"<think>überlege</think>\n\nHallo", "Hallo"},
        {"Hallo <THINK>und dann", "Hallo"},
        {"<thought>a</thought>b<thought>c</thought>d", "bd"},
        {"Text </think> bleibt", "Text </think> bleibt"},
        {"<thinking>\nmehr\nZeilen\n</thinking>Ja", "Ja"},
        {"<reasoning>x</reasoning> A <Reasoning>offen", "A"},
        {"<think >mit Leerzeichen</think >", "<think >mit Leerzeichen</think >"},
        {"vor<think>a</think>mitte<think>b", "vormitte"},
        {"<think>a</think><thinking>b</thinking><reasoning>c</reasoning><thought>d</thought>ok",
         "ok"},
        {"  nur Rand \n", "nur Rand"},
        {"a < b und c > d", "a < b und c > d"},
        {"<think>nur Denken</think>", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        EXPECT_EQ(GroqChat::ohneDenken(QString::fromUtf8(f.eingabe)),
                  QString::fromUtf8(f.erwartet));
    }
    // The raw variant does not trim: the spaces on both sides of the removed block stay, which
    // makes two between a and b.
    EXPECT_EQ(GroqChat::ohneDenkenRohtext(" a <think>x</think> b "), " a  b ");
    // Closed blocks of a tag go before its open tail.
    EXPECT_EQ(GroqChat::ohneDenkenRohtext("a<think>x</think>b<think>y"), "ab");
}

TEST(GroqChatStatik, OffenerTagAnfang) {
    struct Fall {
        const char* text;
        qsizetype erwartet;
    };
    // The result is the length of the ending that could still grow into an opening tag: "<thi"
    // gives 4 and "<thinking" without its bracket gives 9. A finished tag, a closing tag or a name
    // that no longer fits, as in "<thinkx", gives 0.
    const Fall faelle[] = {
        {"Hallo", 0},      {"Hallo <", 1}, {"Hallo <thi", 4}, {"x<THINK", 6},
        {"x<thinking", 9}, {"x<reaso", 6}, {"x<though", 7},   {"a <b", 0},
        {"a</think", 0},   {"<think>", 0}, {"a<thinkx", 0},   {"a <t b", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(GroqChat::offenerTagAnfang(f.text), f.erwartet);
    }
}

TEST(GroqChatStatik, Nutzlasten) {
    const QJsonObject zwei = GroqChat::baueNutzlast("m", "S", "N", 0.2, std::nullopt);
    // Comparing whole objects ignores the order of the fields but fails on an extra one.
    EXPECT_EQ(zwei, (QJsonObject{{"model", "m"},
                                 {"stream", false},
                                 {"temperature", 0.2},
                                 {"messages",
                                  QJsonArray{QJsonObject{{"role", "system"}, {"content", "S"}},
                                             QJsonObject{{"role", "user"}, {"content", "N"}}}}}));
    const QJsonObject ohne = GroqChat::baueNutzlast("m", QJsonArray{}, std::nullopt, std::nullopt);
    // An absent temperature must leave the field out, not send it as null.
    EXPECT_FALSE(ohne.contains("temperature"));
    // Reasoning parameters override what the body already has.
    const QJsonObject denken = GroqChat::baueNutzlast(
        "m", QJsonArray{}, 0.2, QJsonObject{{"temperature", 1}, {"reasoning_effort", "low"}});
    // The 1 from the reasoning parameters replaces the 0.2 passed as temperature.
    EXPECT_EQ(denken.value("temperature"), QJsonValue(1));
    EXPECT_EQ(denken.value("reasoning_effort"), QJsonValue("low"));

    // Here the system text is a field of its own and not a message, and max_tokens is always part
    // of the expected body.
    EXPECT_EQ(
        GroqChat::baueAnthropicNutzlast("c", "S", "N", 0.2),
        (QJsonObject{{"model", "c"},
                     {"max_tokens", 4096},
                     {"system", "S"},
                     {"temperature", 0.2},
                     {"messages", QJsonArray{QJsonObject{{"role", "user"}, {"content", "N"}}}}}));
    EXPECT_EQ(GroqChat::aktionsNutzer("kürzer", "abc"), "ANWEISUNG: kürzer\n\nTEXT:\nabc");
}

TEST(GroqChatStatik, AntwortenLesen) {
    // Reading the answer also removes the reasoning and trims what is left.
    EXPECT_EQ(GroqChat::inhalt(json(chatAntwort("<think>x</think>\n Hallo "))), "Hallo");
    struct Fall {
        const char* name;
        QByteArray antwort;
    };
    // Each of these must give an empty string: broken JSON, a wrong type at some level, or a
    // missing or empty list. Callers therefore cannot tell them apart by the result.
    const QList<Fall> leer = {
        {"kein JSON", "nicht json"},
        {"Liste statt Objekt", "[]"},
        {"content null", json(chatAntwort(QJsonValue::Null))},
        {"content Zahl", json(chatAntwort(3))},
        {"choices leer", json(QJsonObject{{"choices", QJsonArray{}}})},
        {"choices fehlt", json(QJsonObject{{"x", 1}})},
        {"erste Wahl keine Nachricht", json(QJsonObject{{"choices", QJsonArray{1}}})},
    };
    for (const Fall& f : leer) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(GroqChat::inhalt(f.antwort), "");
    }

    const QJsonObject anthropic{
        {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", "<think>a</think>Erster"}},
                               QJsonObject{{"type", "text"}, {"text", "Zweiter"}}}}};
    // Only the first text block is used, and it is cleaned of reasoning like a chat answer.
    EXPECT_EQ(GroqChat::anthropicInhalt(json(anthropic)), "Erster");
    EXPECT_EQ(GroqChat::anthropicInhalt(json(QJsonObject{{"content", QJsonArray{}}})), "");
    EXPECT_EQ(GroqChat::anthropicInhalt("{"), "");

    // Wraps a delta the way it arrives in one event of a streamed answer.
    auto delta = [](const QJsonObject& d) {
        return QString::fromUtf8(
            json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"delta", d}}}}}));
    };
    EXPECT_EQ(GroqChat::streamInhalt(delta({{"content", "Hal"}})), "Hal");
    // Empty text counts as no value, just like an event that carries only reasoning or a finish
    // reason.
    EXPECT_FALSE(GroqChat::streamInhalt(delta({{"content", ""}})));
    EXPECT_FALSE(GroqChat::streamInhalt(delta({{"reasoning", "x"}})));
    EXPECT_FALSE(GroqChat::streamInhalt(delta({})));
    EXPECT_FALSE(GroqChat::streamInhalt("{\"choices\":[{\"finish_reason\":\"stop\"}]}"));
    EXPECT_FALSE(GroqChat::streamInhalt("kaputt"));
}

TEST(GroqChatStatik, NachrichtDesSenders) {
    const QJsonArray aufrufe{
        QJsonObject{{"id", "a"},
                    {"type", "function"},
                    {"function", QJsonObject{{"name", "f"}, {"arguments", "{}"}}}},
        QJsonObject{{"id", "b"},
                    {"type", "function"},
                    {"function", QJsonObject{{"name", "g"}, {"arguments", "{\"x\":1}"}}}}};
    const QJsonObject mitAufrufen{
        {"role", "assistant"}, {"content", QJsonValue::Null}, {"tool_calls", aufrufe}};
    // A message with tool calls comes back unchanged, with its null content and the calls in their
    // order.
    EXPECT_EQ(GroqChatSender::nachrichtAusAntwort(json(
                  QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", mitAufrufen}}}}})),
              mitAufrufen);
    const QJsonObject denkend{{"role", "assistant"},
                              {"content", "<think>x</think>\nFertig"},
                              {"refusal", QJsonValue::Null}};
    // Only the content is cleaned; other fields such as refusal pass through.
    EXPECT_EQ(
        GroqChatSender::nachrichtAusAntwort(
            json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", denkend}}}}})),
        (QJsonObject{{"role", "assistant"}, {"content", "Fertig"}, {"refusal", QJsonValue::Null}}));
    // The fallback for unusable answers: an object with empty content and no role, rather than an
    // empty object.
    const QJsonObject nurInhalt{{"content", ""}};
    EXPECT_EQ(GroqChatSender::nachrichtAusAntwort(json(QJsonObject{{"choices", QJsonArray{}}})),
              nurInhalt);
    EXPECT_EQ(GroqChatSender::nachrichtAusAntwort("kaputt"), nurInhalt);
    EXPECT_EQ(GroqChatSender::nachrichtAusAntwort(
                  json(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", "x"}}}}})),
              nurInhalt);
}
