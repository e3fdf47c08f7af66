/*
 * Runs the agent loop against scripted model replies and checks three traces of each run: the
 * result, the requests that reached the sender and the log lines. A test first queues replies on
 * the sender of a Lauf, then builds an agent with its limits for turns and budget, and lets laufe
 * drive it in the event loop. What a turn did with its tool calls shows in the message list of the
 * following request, which is why many checks look at request 1 after the reply to request 0. The
 * tests at the end call the static parsers directly, without a sender.
 */
#include "VokamiCore/Agent/Agent.h"
#include "Fakes/SkriptChatSender.h"
#include "Hilfen/AufgabeWarten.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

// gtest finds PrintTo by argument-dependent lookup, so both overloads stay in the global namespace
// beside their types; they make a failed comparison readable.
inline void PrintTo(const QJsonObject& o, std::ostream* os) {
    *os << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const Toolaufruf& a, std::ostream* os) {
    *os << a.id.toStdString() << ":" << a.name.toStdString() << " ";
    PrintTo(a.args, os);
}

namespace {

// The parameter is taken by value so that it lives in the coroutine frame and not in the caller's
// lambda.
QCoro::Task<Werkzeugausgabe> sofort(Werkzeugausgabe a) {
    co_return a;
}

// A tool that records its arguments and answers as told.
struct Protokollwerkzeug {
    QList<QJsonObject> aufrufe;
    Werkzeug werkzeug(const QString& name, Werkzeugausgabe antwort) {
        // The handler keeps a pointer to this object, which must therefore outlive the agent and
        // stay in place. It records the arguments before it creates the task, so a call that is
        // refused earlier leaves no entry in aufrufe.
        return {name, Werkzeuge::fn(name, QStringLiteral("test"), {}, {}),
                [this, antwort](QJsonObject args) {
                    aufrufe.append(args);
                    return sofort(antwort);
                }};
    }
};

// The state of one test run. The agent's log callback and the search tool point into this object,
// so it must outlive the agent.
struct Lauf {
    std::shared_ptr<SkriptChatSender> sender = std::make_shared<SkriptChatSender>();
    QStringList zeilen;
    Protokollwerkzeug suche;

    Agent agent(int runden, int budget, QList<Werkzeug> extra = {}) {
        // Without extra tools the kit holds three: web_suche, rechne and antworte. The "3
        // Werkzeuge" in the expected log lines depends on that count.
        QList<Werkzeug> liste{suche.werkzeug(QStringLiteral("web_suche"),
                                             Werkzeugausgabe::ok(QStringLiteral("Treffer"))),
                              Werkzeuge::rechne()};
        liste.append(extra);
        liste.append(Werkzeuge::antworte());
        return Agent(sender, Werkzeugkasten(liste), runden, budget,
                     [this](const QString& z) { zeilen.append(z); });
    }
    Agent::Ergebnis laufe(const Agent& a) {
        auto e = warteAufAufgabe(
            a.fuehreAusMitKanal(QJsonArray{QJsonObject{{"role", "user"}, {"content", "Frage"}}}));
        // A run that does not finish in time fails here, and the placeholder result lets the
        // remaining checks run without reading an empty optional.
        EXPECT_TRUE(e.has_value());
        return e.value_or(Agent::Ergebnis(QString(), QStringLiteral("abgestuerzt")));
    }
    const std::vector<SkriptChatSender::Anfrage>& anfragen() { return sender->zustand()->anfragen; }
    // The message list of a request as compact JSON lines, for exact comparisons.
    QStringList rollen(int anfrage) {
        // A result for call a becomes "tool[a]" and an assistant message with calls a and b
        // becomes "assistant{a,b}". One list comparison thus checks the order of the messages and
        // that the call ids match their results.
        QStringList r;
        for (const auto& n : anfragen().at(anfrage).nachrichten) {
            const QJsonObject o = n.toObject();
            QString z = o.value("role").toString();
            if (o.contains("tool_call_id")) z += "[" + o.value("tool_call_id").toString() + "]";
            if (o.contains("tool_calls")) {
                QStringList ids;
                for (const auto& t : o.value("tool_calls").toArray())
                    ids.append(t.toObject().value("id").toString());
                z += "{" + ids.join(",") + "}";
            }
            r.append(z);
        }
        return r;
    }
    QString inhalt(int anfrage, int nachricht) {
        return anfragen()
            .at(anfrage)
            .nachrichten.at(nachricht)
            .toObject()
            .value("content")
            .toString();
    }
};

// The "1x" fits only a run with budget 1, where one search has already been made.
const QString budgetText = QStringLiteral(
    "BUDGET ERSCHÖPFT: Du hast web_suche bereits 1x genutzt. Rufe JETZT das Werkzeug antworte "
    "mit deiner besten Antwort aus den bereits gesammelten Informationen auf. Keine weiteren "
    "Werkzeuge.");

} // namespace

TEST(Agent, KlartextEndetDieRunde) {
    Lauf l;
    l.sender->antworte(SkriptChatSender::text("  <think>hm</think>Die Antwort.  "));
    const auto e = l.laufe(l.agent(5, 2));
    EXPECT_EQ(e.text, "Die Antwort.");
    EXPECT_EQ(e.kanal, "text");
    ASSERT_EQ(l.anfragen().size(), 1u);
    EXPECT_EQ(l.anfragen()[0].werkzeuge.size(), 3);
    // The logged length is taken after trimming but with the think block still in: 17 characters
    // of block plus 12 of answer give 29, while the result keeps only the 12.
    EXPECT_EQ(l.zeilen, QStringList({"Runde 1: 1 Nachrichten, 3 Werkzeuge",
                                     "→ kein Tool-Call, Klartext-Antwort (29 Z.)"}));
}

// Budget 1, two calls of one tool in one reply, then the terminal tool in a later turn.
TEST(Agent, BudgetUndAbschlussWerkzeug) {
    Lauf l;
    // Budget is counted per call, not per reply: a uses up the single search, and b in the same
    // reply is refused without running but still gets a result message.
    l.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "web_suche", {{"query", "eins"}}),
         SkriptChatSender::aufruf("b", "web_suche", {{"query", "zwei"}})}));
    // The terminal tool ends the run at once, so d behind it neither runs nor leaves a line in the
    // log.
    l.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("c", "antworte", {{"text", " Fertig. "}}),
         SkriptChatSender::aufruf("d", "web_suche", {{"query", "drei"}})}));
    const auto e = l.laufe(l.agent(5, 1));
    EXPECT_EQ(e.text, "Fertig.");
    EXPECT_EQ(e.kanal, "antworte");
    EXPECT_EQ(l.suche.aufrufe.size(), 1);
    ASSERT_EQ(l.anfragen().size(), 2u);
    EXPECT_EQ(l.rollen(1), QStringList({"user", "assistant{a,b}", "tool[a]", "tool[b]"}));
    EXPECT_EQ(l.inhalt(1, 2), "Treffer");
    EXPECT_EQ(l.inhalt(1, 3), budgetText);
    EXPECT_EQ(l.zeilen,
              QStringList({"Runde 1: 1 Nachrichten, 3 Werkzeuge",
                           "→ Tool-Calls: web_suche, web_suche", "   ✓ web_suche → ok (7 Z.)",
                           "   ⛔️ web_suche → Budget erschöpft (2. Aufruf)",
                           "Runde 2: 4 Nachrichten, 3 Werkzeuge",
                           "→ Tool-Calls: antworte, web_suche", "→ antworte (7 Z.)"}));
}

TEST(Agent, UnbekanntesWerkzeugUndFehlerGehenAnDasModell) {
    Lauf l;
    Protokollwerkzeug kaputt;
    // Both failures go back to the model as tool results and the loop continues. The unknown name
    // gets a plain sentence, whereas a tool's own error is wrapped with instructions on how to go
    // on.
    l.sender->antworte(
        SkriptChatSender::aufrufe({SkriptChatSender::aufruf("x", "gibtsnicht", {}),
                                   SkriptChatSender::aufruf("y", "kaputt", {{"a", 1}})}));
    l.sender->antworte(SkriptChatSender::text("Ohne das."));
    const auto e = l.laufe(l.agent(
        5, 2, {kaputt.werkzeug("kaputt", Werkzeugausgabe::fehler("Kein Zugriff auf Dateien."))}));
    EXPECT_EQ(e.text, "Ohne das.");
    EXPECT_EQ(l.rollen(1), QStringList({"user", "assistant{x,y}", "tool[x]", "tool[y]"}));
    EXPECT_EQ(l.inhalt(1, 2), "Unbekanntes Werkzeug.");
    EXPECT_EQ(l.inhalt(1, 3),
              "FEHLER: Kein Zugriff auf Dateien. Erfülle die Aufgabe ohne diese Information, "
              "falls möglich. Geht das nicht, sage es dem Nutzer und nenne das fehlende Recht. "
              "Erfinde NICHTS.");
    EXPECT_TRUE(l.zeilen.contains("   ⚠️ unbekanntes Werkzeug: gibtsnicht"));
    EXPECT_TRUE(l.zeilen.contains("   ✗ kaputt → Fehler: Kein Zugriff auf Dateien."));
    ASSERT_EQ(kaputt.aufrufe.size(), 1);
    EXPECT_EQ(kaputt.aufrufe[0], QJsonObject({{"a", 1}}));
}

// The turns run out without text: one closing request without tools.
TEST(Agent, RundenErschoepftMitZwangsAbschluss) {
    Lauf l;
    for (int i = 0; i < 2; ++i)
        l.sender->antworte(SkriptChatSender::aufrufe(
            {SkriptChatSender::aufruf(QString::number(i), "rechne", {{"ausdruck", "1+1"}})}));
    l.sender->antworte(SkriptChatSender::text("Zwei."));
    // A budget of 0 does not stop rechne here: its first result is still "2". Two turns plus the
    // closing request make three requests.
    const auto e = l.laufe(l.agent(2, 0));
    EXPECT_EQ(e.text, "Zwei.");
    EXPECT_EQ(e.kanal, "text");
    ASSERT_EQ(l.anfragen().size(), 3u);
    EXPECT_TRUE(l.anfragen()[2].werkzeuge.isEmpty());
    // The closing request keeps the whole history and adds the instruction as a user message at
    // index 5.
    EXPECT_EQ(l.rollen(2),
              QStringList({"user", "assistant{0}", "tool[0]", "assistant{1}", "tool[1]", "user"}));
    EXPECT_EQ(l.inhalt(2, 2), "2");
    EXPECT_EQ(l.inhalt(2, 5), Agent::schlussAnweisung);
    EXPECT_EQ(l.zeilen.mid(l.zeilen.size() - 2),
              QStringList({"→ maxRunden erschöpft, kein Text → Zwangs-Abschluss",
                           "→ maxRunden erschöpft → letzter Text (5 Z.)"}));
}

TEST(Agent, NullRundenSendetNurDenAbschluss) {
    Lauf l;
    // The model may write the call as plain text instead of making it; the closing answer is still
    // reduced to its first argument.
    l.sender->antworte(SkriptChatSender::text("antworte('Hallo!', \"fenster\")"));
    const auto e = l.laufe(l.agent(0, 2));
    EXPECT_EQ(e.text, "Hallo!");
    ASSERT_EQ(l.anfragen().size(), 1u);
    EXPECT_TRUE(l.anfragen()[0].werkzeuge.isEmpty());
    // The second user message is the closing instruction, added right behind the question because
    // no turn ran.
    EXPECT_EQ(l.rollen(0), QStringList({"user", "user"}));
}

// A turn with text but the turns used up: the last text, no closing request.
TEST(Agent, RundenErschoepftMitLetztemText) {
    Lauf l;
    // Text that accompanies a tool call is remembered, so it can serve as the answer once the only
    // turn is spent.
    l.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "rechne", {{"ausdruck", "2*3"}})}, "Ich rechne."));
    const auto e = l.laufe(l.agent(1, 2));
    EXPECT_EQ(e.text, "Ich rechne.");
    EXPECT_EQ(l.anfragen().size(), 1u);
    EXPECT_EQ(l.zeilen.last(), "→ maxRunden erschöpft → letzter Text (11 Z.)");
}

// A call written as JSON in the text runs, and the reply is sent back with a matching
// "tool_calls" entry before its result, as OpenAI-compatible servers require.
TEST(Agent, AufrufImTextBekommtEinenPassendenEintrag) {
    Lauf l;
    l.sender->antworte(SkriptChatSender::text(
        R"( {"name": "rechne", "parameters": {"ausdruck": "950+720+1180"}} )"));
    l.sender->antworte(SkriptChatSender::text("2850"));
    const auto e = l.laufe(l.agent(5, 2));
    EXPECT_EQ(e.text, "2850");
    // A call found in the text has no id, so the tool name stands in for it on both sides.
    EXPECT_EQ(l.rollen(1), QStringList({"user", "assistant{rechne}", "tool[rechne]"}));
    const QJsonObject eintrag =
        l.anfragen()[1].nachrichten[1].toObject().value("tool_calls").toArray()[0].toObject();
    EXPECT_EQ(eintrag.value("type").toString(), "function");
    EXPECT_EQ(eintrag.value("function").toObject().value("name").toString(), "rechne");
    // Parsing the arguments first makes the check independent of whether they were sent back as a
    // string or as an object.
    EXPECT_EQ(Agent::parseArgs(eintrag.value("function").toObject().value("arguments")),
              QJsonObject({{"ausdruck", "950+720+1180"}}));
    EXPECT_EQ(l.inhalt(1, 2), "2850");
}

// Every id the server sent gets a result, also for an entry that is no valid call; an
// entry without id gets the id its result uses.
TEST(Agent, JedeIdBekommtEinErgebnis) {
    Lauf l;
    QJsonObject ohneId = SkriptChatSender::aufruf("", "rechne", {{"ausdruck", "1"}});
    // Removing the key tests a missing id, which differs from the empty one set above.
    ohneId.remove("id");
    l.sender->antworte(
        SkriptChatSender::aufrufe({QJsonObject{{"id", "kaputt"}, {"type", "function"}}, ohneId}));
    l.sender->antworte(SkriptChatSender::text("Gut."));
    l.laufe(l.agent(5, 2));
    EXPECT_EQ(l.rollen(1),
              QStringList({"user", "assistant{kaputt,rechne}", "tool[kaputt]", "tool[rechne]"}));
    EXPECT_EQ(l.inhalt(1, 2), "Ungültiger Werkzeugaufruf.");
    // The log names only the valid call, although both entries were answered.
    EXPECT_EQ(l.zeilen[1], "→ Tool-Calls: rechne");
}

TEST(Agent, AbschlussOhneTextNimmtDenLetztenText) {
    Lauf l;
    l.sender->antworte(SkriptChatSender::aufrufe(
        {SkriptChatSender::aufruf("a", "rechne", {{"ausdruck", "1"}})}, "  Vorher gesagt. "));
    // The terminal call lacks its text argument, so the trimmed text of the earlier turn is
    // returned, while the channel still reports antworte.
    l.sender->antworte(
        SkriptChatSender::aufrufe({SkriptChatSender::aufruf("b", "antworte", {{"x", 1}})}));
    const auto e = l.laufe(l.agent(5, 2));
    EXPECT_EQ(e.text, "Vorher gesagt.");
    EXPECT_EQ(e.kanal, "antworte");
}

TEST(Agent, FehlerDesSendersErreichtDenAufrufer) {
    Lauf l;
    l.sender->wirf(DienstFehler::http(503, "weg"));
    std::optional<QString> art;
    auto t = l.agent(5, 2).fuehreAusMitKanal({}).then(
        [](Agent::Ergebnis) {},
        [&](const std::exception& e) { art = QString::fromUtf8(e.what()); });
    warteBis([&] { return art.has_value(); });
    // If the error never arrives, the empty fallback fails this comparison instead of
    // dereferencing an empty optional.
    EXPECT_EQ(art.value_or(""), "HTTP-Status 503 (Dienst nicht verfügbar)");
}

TEST(Agent, Toolaufrufe) {
    struct Fall {
        const char* antwort;
        QList<Toolaufruf> erwartet;
    };
    // Arguments may come as an object or as a JSON string; an array such as "[1]" leaves them
    // empty but keeps the call. Entries without a function name are dropped. With an empty or
    // absent tool_calls the content is tried, but only if it is JSON as a whole and its name is a
    // string. There, empty arguments give way to parameters, so {"a": 1} wins over "{}".
    const Fall faelle[] = {
        {R"({"tool_calls": [{"id": "1", "function": {"name": "rechne", "arguments": "{\"ausdruck\": \"2\"}"}}]})",
         {{"1", "rechne", {{"ausdruck", "2"}}}}},
        {R"({"tool_calls": [{"function": {"name": "rechne", "arguments": {"ausdruck": "2"}}}]})",
         {{"rechne", "rechne", {{"ausdruck", "2"}}}}},
        {R"({"tool_calls": [{"id": "1", "function": {"name": "rechne", "arguments": "[1]"}}]})",
         {{"1", "rechne", {}}}},
        {R"({"tool_calls": [{"id": "1"}, {"id": "2", "function": {}}]})", {}},
        {R"({"tool_calls": [], "content": "{\"name\": \"antworte\", \"arguments\": {\"text\": \"Hi\"}}"})",
         {{"antworte", "antworte", {{"text", "Hi"}}}}},
        {R"({"content": "{\"name\": \"rechne\", \"arguments\": \"{}\", \"parameters\": {\"a\": 1}}"})",
         {{"rechne", "rechne", {{"a", 1}}}}},
        {R"({"content": "Text {\"name\": \"rechne\"}"})", {}},
        {R"({"content": "{\"name\": 5}"})", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.antwort);
        const QJsonObject o = QJsonDocument::fromJson(f.antwort).object();
        EXPECT_EQ(Agent::toolaufrufe(o), f.erwartet);
    }
}

TEST(Agent, BergeAntworte) {
    struct Fall {
        const char* text;
        const char* erwartet;
    };
    // The call must open the text, apart from leading blanks, and a capital first letter is
    // accepted. Further arguments are ignored, and a missing quote or closing bracket is
    // tolerated, but an empty call yields nothing.
    const Fall faelle[] = {
        {"antworte(\"Guten Morgen!\")", "Guten Morgen!"},
        {"Antworte('Guten Morgen!', \"auswahl\")", "Guten Morgen!"},
        {"  antworte(\"Satz.\", cursor)  ", "Satz."},
        {"antworte()", nullptr},
        {"Ich antworte(\"x\")", nullptr},
        {"antworte(Ohne Anführung", "Ohne Anführung"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto r = Agent::bergeAntworte(QString::fromUtf8(f.text));
        if (!f.erwartet)
            EXPECT_FALSE(r.has_value());
        else
            EXPECT_EQ(r.value_or("<nichts>"), QString::fromUtf8(f.erwartet));
    }
}
