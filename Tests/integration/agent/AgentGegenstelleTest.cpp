// The agent loop with the real chat sender against a loopback OpenAI-compatible provider
// that checks the tool-calling protocol as strict servers do: every "tool_calls" id of an
// assistant message must be answered by a "tool" message before the next turn.
#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/ChatGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"
#include "VokamiCore/Agent/Agent.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Dienste/GroqChatSender.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// What a strict server says about a conversation: empty when it accepts it.
QString protokollFehler(const QJsonArray& nachrichten) {
    QSet<QString> offen;
    for (const auto& n : nachrichten) {
        const QJsonObject o = n.toObject();
        const QString rolle = o.value("role").toString();
        if (rolle == "tool") {
            const QString id = o.value("tool_call_id").toString();
            if (!offen.remove(id)) return "tool message without matching tool_calls id " + id;
            continue;
        }
        if (!offen.isEmpty()) return "tool_calls without results";
        if (rolle == "assistant")
            for (const auto& t : o.value("tool_calls").toArray()) {
                const QJsonObject e = t.toObject();
                if (e.value("type").toString() != "function" || !e.value("id").isString())
                    return "invalid tool_calls entry";
                offen.insert(e.value("id").toString());
            }
        if (rolle.isEmpty()) return "message without role";
    }
    return offen.isEmpty() ? QString() : "tool_calls without results";
}

Antwort nachricht(const QJsonObject& n) {
    return Antwort::json(
        200, QJsonDocument(
                 QJsonObject{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", n}}}}}));
}

class AgentGegenstelle : public ::testing::Test {
protected:
    ChatGegenstelle provider;
    SofortPlaner planer;
    QList<QJsonObject> antworten;
    QStringList zeilen;

    void SetUp() override {
        provider.http().route("POST", provider.pfad("chat/completions"), [this](const Anfrage& a) {
            const QJsonArray n = a.json().object().value("messages").toArray();
            const QString fehler = protokollFehler(n);
            if (!fehler.isEmpty())
                return Antwort::json(
                    400, QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", fehler}}}}));
            if (antworten.isEmpty()) return nachricht({{"role", "assistant"}, {"content", ""}});
            return nachricht(antworten.takeFirst());
        });
    }
    Agent agent(int runden = 5) {
        auto sender = std::make_shared<GroqChatSender>(
            GroqVerbindung(
                GroqKonfiguration::byok(provider.basisURL(), "sk", "m", false, std::nullopt, false),
                nullptr, &planer),
            "agent-modell", 0.2);
        return Agent(sender, Werkzeugkasten({Werkzeuge::rechne(), Werkzeuge::antworte()}), runden,
                     2, [this](const QString& z) { zeilen << z; });
    }
    QList<QJsonArray> gesendet() {
        QList<QJsonArray> l;
        for (const auto& a : provider.chatAnfragen())
            l << a.json().object().value("messages").toArray();
        return l;
    }
};

const QJsonArray anfang{QJsonObject{{"role", "system"}, {"content", "S"}},
                        QJsonObject{{"role", "user"}, {"content", "Was ist 950+720+1180?"}}};

} // namespace

// A model that writes its call as JSON text: the next turn is still accepted.
TEST_F(AgentGegenstelle, AufrufImTextWirdAngenommen) {
    antworten = {{{"role", "assistant"},
                  {"content", R"({"name": "rechne", "arguments": {"ausdruck": "950+720+1180"}})"}},
                 {{"role", "assistant"}, {"content", "Das macht 2850."}}};
    const auto e = ergebnis(agent().fuehreAusMitKanal(anfang));
    EXPECT_EQ(e.text, "Das macht 2850.");
    EXPECT_EQ(e.kanal, "text");
    const auto g = gesendet();
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[1].size(), 4);
    EXPECT_EQ(g[1][3].toObject(),
              (QJsonObject{{"role", "tool"}, {"tool_call_id", "rechne"}, {"content", "2850"}}));
    EXPECT_EQ(zeilen, QStringList({"Runde 1: 2 Nachrichten, 2 Werkzeuge", "→ Tool-Calls: rechne",
                                   "   ✓ rechne → ok (4 Z.)", "Runde 2: 4 Nachrichten, 2 Werkzeuge",
                                   "→ kein Tool-Call, Klartext-Antwort (15 Z.)"}));
}

// Real tool calls across turns up to the cap, then the closing request without tools.
TEST_F(AgentGegenstelle, RundenBisZumAbschluss) {
    const auto ruf = [](const QString& id) {
        return QJsonObject{
            {"role", "assistant"},
            {"content", QJsonValue::Null},
            {"tool_calls",
             QJsonArray{
                 QJsonObject{{"id", id},
                             {"type", "function"},
                             {"function", QJsonObject{{"name", "rechne"},
                                                      {"arguments", "{\"ausdruck\":\"1+1\"}"}}}}}}};
    };
    antworten = {ruf("c1"), ruf("c2"), ruf("c3"), {{"role", "assistant"}, {"content", "Zwei."}}};
    const auto e = ergebnis(agent(3).fuehreAusMitKanal(anfang));
    EXPECT_EQ(e.text, "Zwei.");
    const auto anfragen = provider.chatAnfragen();
    ASSERT_EQ(anfragen.size(), 4);
    EXPECT_TRUE(anfragen[2].json().object().contains("tools"));
    EXPECT_FALSE(anfragen[3].json().object().contains("tools"));
    const QJsonArray letzte = gesendet()[3];
    EXPECT_EQ(letzte.last().toObject().value("content").toString(), Agent::schlussAnweisung);
    EXPECT_TRUE(letzte[7].toObject().value("content").toString().startsWith(
        "BUDGET ERSCHÖPFT: Du hast rechne bereits 2x"));
}
