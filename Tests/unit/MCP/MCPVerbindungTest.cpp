/*
 * Drives one connection to a tool server over a fake process and checks the exact lines sent, how
 * incoming lines are matched to waiting calls, and how each call ends in a text. `starte` does the
 * handshake and fetches the tool list, and must come before tool calls; asked again it fetches
 * just the list. Most tests run `starteStumm`, begin a call with `ruf`, which yields the pending
 * call and its id, and then play the server by hand. Time-outs, a dead server and oversized output
 * reach the caller as a text beginning with "Fehler: ", while a process that cannot start throws.
 */
#include "VokamiCore/MCP/MCPVerbindung.h"

#include "VokamiCore/MCP/MCPStartFehler.h"

#include "Fakes/FakeMCPProzess.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QJsonArray zweiWerkzeuge{QJsonObject{{"name", "echo"}}, QJsonObject{{"name", "get-sum"}}};

struct Aufbau {
    // Shared with the fake process, so a test can go on reading what was sent and counted after
    // the connection has let go of it.
    std::shared_ptr<FakeMCPServer> server = std::make_shared<FakeMCPServer>();
    std::unique_ptr<MCPVerbindung> verbindung;

    // Does not start anything, which leaves a test room to set `beiNachricht` or `startScheitert`
    // before calling `starte`.
    explicit Aufbau(MCPVerbindung::Fristen fristen = {}) {
        verbindung = std::make_unique<MCPVerbindung>(
            MCPServerKonfig{QUuid::createUuid(), "Test", "mein-server --stdio", true},
            std::make_unique<FakeMCPProzess>(server), fristen);
    }
    // Started against a silent server whose handshake is answered by hand.
    void starteStumm() {
        server->beiNachricht = [](const QJsonObject& o, FakeMCPServer& s) {
            // An empty result is enough for the handshake to go on.
            if (o.value("method") == "initialize") s.antworte(o, {});
            if (o.value("method") == "tools/list") s.antworte(o, {{"tools", QJsonArray{}}});
        };
        ergebnis(verbindung->starte());
        // From here on requests are recorded but not answered, so each test decides when and what
        // the server replies.
        server->beiNachricht = nullptr;
    }
    // Starts a tool call and returns the id it was sent with.
    std::pair<std::shared_ptr<Lauf<QString>>, QJsonValue> ruf(const QString& name = "echo") {
        // Relies on the request being sent before `starte` returns: the last message received is
        // then this call, and its id is the one to answer.
        auto lauf = starte(verbindung->rufeWerkzeug(name, QJsonObject{{"x", 1}}));
        return {lauf, server->empfangen.last().value("id")};
    }
};

QJsonObject antwortMit(const QJsonValue& id, const QJsonObject& ergebnis) {
    return QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"result", ergebnis}};
}

// Compact JSON contains no line breaks, so the appended one marks the end of exactly one message.
QByteArray zeile(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

TEST(MCPVerbindung, HandshakeDannNurNochDieListe) {
    Aufbau a;
    a.server->beiNachricht = braverServer(zweiWerkzeuge);
    // Servers announce a changed tool list before they answer anything.
    a.server->sende(
        QJsonObject{{"jsonrpc", "2.0"}, {"method", "notifications/tools/list_changed"}});
    const auto werkzeuge = ergebnis(a.verbindung->starte());
    ASSERT_EQ(werkzeuge.size(), 2);
    EXPECT_EQ(werkzeuge[1].value("name"), "get-sum");
    EXPECT_EQ(a.server->befehl, "mein-server --stdio");

    // QJsonObject writes its keys in sorted order, which makes a comparison byte by byte possible.
    // The notification carries no id and uses up no number, so the list request has 2.
    const QList<QByteArray> erwartet{
        R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{},)"
        R"("clientInfo":{"name":"vokami","version":"1.0"},"protocolVersion":"2025-06-18"}})",
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
        R"({"id":2,"jsonrpc":"2.0","method":"tools/list","params":{}})",
    };
    EXPECT_EQ(a.server->zeilen, erwartet);
    EXPECT_TRUE(a.verbindung->laeuft());

    // The handshake is not repeated on a running connection: one more line goes out, with the next
    // id.
    EXPECT_EQ(ergebnis(a.verbindung->starte()).size(), 2);
    ASSERT_EQ(a.server->zeilen.size(), 4);
    EXPECT_EQ(a.server->zeilen.last(),
              R"({"id":3,"jsonrpc":"2.0","method":"tools/list","params":{}})");
}

TEST(MCPVerbindung, StartOhneProzessWirft) {
    Aufbau a;
    a.server->startScheitert = true;
    // Unlike silence, which gives an empty list, a process that does not start is reported by an
    // exception.
    EXPECT_THROW(ergebnis(a.verbindung->starte()), MCPStartFehler);
    EXPECT_FALSE(a.verbindung->laeuft());
}

TEST(MCPVerbindung, SchweigenderServerLiefertLeereListeNachDenFristen) {
    Aufbau a({50ms, 50ms});
    // An unanswered `initialize` does not stop the start: after its deadline the notification and
    // the list request are still sent.
    EXPECT_TRUE(ergebnis(a.verbindung->starte()).isEmpty());
    EXPECT_EQ(a.server->methoden(),
              QStringList({"initialize", "notifications/initialized", "tools/list"}));
    EXPECT_EQ(ergebnis(a.verbindung->rufeWerkzeug("echo", {})),
              "Fehler: Timeout — Server antwortet nicht");
    EXPECT_TRUE(a.verbindung->stumm());
}

// Silent means no answer at all: an error answer or an unusable list is an answer.
TEST(MCPVerbindung, StummNurOhneAntwort) {
    Aufbau a({50ms, 50ms});
    a.server->beiNachricht = [](const QJsonObject& o, FakeMCPServer& s) {
        if (o.value("method") == "tools/list")
            s.sende(QJsonObject{{"id", o.value("id")}, {"error", QJsonObject{{"code", 1}}}});
    };
    // The handler ignores `initialize` and rejects `tools/list`. That rejection is an answer, so
    // the server does not count as silent, although the handshake ran into its deadline.
    EXPECT_TRUE(ergebnis(a.verbindung->starte()).isEmpty());
    EXPECT_FALSE(a.verbindung->stumm());
    a.server->beiNachricht = nullptr;
    // The state follows the latest start: no answer sets it here, and the good list below clears
    // it again.
    ergebnis(a.verbindung->starte());
    EXPECT_TRUE(a.verbindung->stumm());
    a.server->beiNachricht = braverServer(zweiWerkzeuge);
    EXPECT_EQ(ergebnis(a.verbindung->starte()).size(), 2);
    EXPECT_FALSE(a.verbindung->stumm());
}

// One element that is no object spoils the whole list: in the third case the usable tool "a" is
// discarded along with the 3. An error in reply to `initialize` does not keep the list from being
// requested.
TEST(MCPVerbindung, UnbrauchbareWerkzeuglisteIstLeer) {
    for (const QJsonValue& tools : {QJsonValue("viele"), QJsonValue(QJsonArray{1, 2}),
                                    QJsonValue(QJsonArray{QJsonObject{{"name", "a"}}, 3})}) {
        Aufbau a;
        a.server->beiNachricht = [tools](const QJsonObject& o, FakeMCPServer& s) {
            if (o.value("method") == "initialize")
                s.sende(QJsonObject{{"id", o.value("id")}, {"error", QJsonObject{{"code", 1}}}});
            if (o.value("method") == "tools/list") s.antworte(o, {{"tools", tools}});
        };
        EXPECT_TRUE(ergebnis(a.verbindung->starte()).isEmpty());
    }
}

// How the server's output is cut into lines and which objects answer a request.
TEST(MCPVerbindung, ZeilenUndZuordnung) {
    Aufbau a({1000ms, 300ms});
    a.starteStumm();

    {
        SCOPED_TRACE("two answers in one chunk, in the order they came");
        // The start used ids 1 and 2, so these calls have 3 and 4. Answering 4 first shows that
        // the id decides, not the order of the calls.
        auto [eins, id1] = a.ruf();
        auto [zwei, id2] = a.ruf();
        a.server->sendeRoh(
            zeile(antwortMit(id2, {{"content", QJsonArray{QJsonObject{{"text", "B"}}}}})) +
            zeile(antwortMit(id1, {{"content", QJsonArray{QJsonObject{{"text", "A"}}}}})));
        EXPECT_EQ(ergebnisVon(eins), "A");
        EXPECT_EQ(ergebnisVon(zwei), "B");
    }
    {
        SCOPED_TRACE("an answer split across chunks, ended by CR LF, after noise");
        auto [lauf, id] = a.ruf();
        const QByteArray ganz =
            zeile(antwortMit(id, {{"content", QJsonArray{QJsonObject{{"text", "geteilt"}}}}}));
        // Four lines that answer nothing: no JSON, a notification, an array and an empty line.
        // None of them may end the call or the connection.
        a.server->sendeRoh(
            "kein json\n{\"jsonrpc\":\"2.0\",\"method\":\"notifications/message\"}\n[1,2]\n\n");
        a.server->sendeRoh(ganz.left(10));
        // Ten bytes without a line end must be kept and not parsed yet; the wait of 50 ms stays
        // below the shorter of the two deadlines, 300 ms.
        EXPECT_FALSE(warteBis([&] { return lauf->fertig; }, 50));
        // `chopped(1)` removes the line feed added by `zeile`, so that CR LF can end the line
        // instead.
        a.server->sendeRoh(ganz.mid(10).chopped(1) + "\r\n");
        EXPECT_EQ(ergebnisVon(lauf), "geteilt");
    }
    {
        SCOPED_TRACE("an id given as text never matches");
        auto [lauf, id] = a.ruf();
        // The call has id 6 and the answer "6". The types differ, so the call is left to time out.
        a.server->sende(antwortMit(QString::number(id.toInteger()), {}));
        EXPECT_EQ(ergebnisVon(lauf), "Fehler: Timeout — Server antwortet nicht");
    }
    {
        SCOPED_TRACE("an answer after the time-out is dropped");
        auto [lauf, id] = a.ruf();
        EXPECT_EQ(ergebnisVon(lauf), "Fehler: Timeout — Server antwortet nicht");
        // Nobody waits for this id any more. The late answer must neither disturb the connection
        // nor be given to the next call, which has an id of its own.
        a.server->sende(antwortMit(id, {}));
        auto [naechster, id2] = a.ruf();
        a.server->sende(
            antwortMit(id2, {{"content", QJsonArray{QJsonObject{{"text", "frisch"}}}}}));
        EXPECT_EQ(ergebnisVon(naechster), "frisch");
    }
}

// Requests of the server get an answer, and never stand in for an answer to us, even
// under the id of a request of ours that is waiting.
TEST(MCPVerbindung, AnfragenDesServersWerdenBeantwortet) {
    Aufbau a({1000ms, 5000ms});
    a.starteStumm();
    auto [lauf, id] = a.ruf();
    // Taken after the call was sent, so it is also the index of the first reply to the server.
    const int vorher = a.server->empfangen.size();
    // Ping has the id of our waiting call on purpose: what makes it a request is its `method`, and
    // the reply goes back under the same id.
    a.server->sende(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"method", "ping"}});
    a.server->sende(QJsonObject{{"jsonrpc", "2.0"},
                                {"id", "s-1"},
                                {"method", "sampling/createMessage"},
                                {"params", QJsonObject{}}});
    a.server->sende(QJsonObject{{"jsonrpc", "2.0"}, {"method", "notifications/progress"}});
    // Three messages, two replies: the notification has no id and gets none.
    ASSERT_TRUE(warteBis([&] { return a.server->empfangen.size() == vorher + 2; }));
    EXPECT_FALSE(lauf->fertig);

    const QJsonObject ping = a.server->empfangen[vorher];
    EXPECT_EQ(ping.value("id"), id);
    EXPECT_EQ(ping.value("result"), QJsonObject{});
    EXPECT_FALSE(ping.contains("error"));
    const QJsonObject fremd = a.server->empfangen[vorher + 1];
    EXPECT_EQ(fremd.value("id"), "s-1");
    // The JSON-RPC code for an unknown method, so the server is not left waiting for something the
    // program does not offer.
    EXPECT_EQ(fremd.value("error").toObject().value("code"), -32601);
    EXPECT_FALSE(fremd.contains("result"));

    // The id is still open after the ping that used it, so the real answer ends the call.
    a.server->sende(antwortMit(id, {{"content", QJsonArray{QJsonObject{{"text", "echt"}}}}}));
    EXPECT_EQ(ergebnisVon(lauf), "echt");
}

struct AntwortTextFall {
    const char* name;
    // The id is added per case, because it is known only once the call has been sent.
    QJsonObject antwort; // without id
    const char* erwartet;
};

TEST(MCPVerbindung, TextDesErgebnisses) {
    // Has no `text`, which is why it is skipped. The type is not what decides: the part "b" below
    // has none and is used.
    const QJsonObject bild{{"type", "image"}, {"data", "AAAA"}};
    // Texts are joined with a line feed, so an empty one before "x" gives "\nx". `isError` counts
    // only as a boolean; an `error` without a message and an answer with neither field give the
    // same fixed text.
    const AntwortTextFall faelle[] = {
        {"image skipped, texts joined",
         {{"result",
           QJsonObject{{"content", QJsonArray{bild, QJsonObject{{"type", "text"}, {"text", "a"}},
                                              QJsonObject{{"text", "b"}}}}}}},
         "a\nb"},
        {"empty content",
         {{"result", QJsonObject{{"content", QJsonArray{}}}}},
         "(ok, keine Ausgabe)"},
        {"empty text counts",
         {{"result", QJsonObject{{"content", QJsonArray{QJsonObject{{"text", ""}},
                                                        QJsonObject{{"text", "x"}}}}}}},
         "\nx"},
        {"no content", {{"result", QJsonObject{}}}, "(ok, keine Ausgabe)"},
        {"isError",
         {{"result", QJsonObject{{"isError", true},
                                 {"content", QJsonArray{QJsonObject{{"text", "kaputt"}}}}}}},
         "Fehler: kaputt"},
        {"isError, nothing said", {{"result", QJsonObject{{"isError", true}}}}, "Fehler: "},
        {"isError as text is no error",
         {{"result", QJsonObject{{"isError", "true"},
                                 {"content", QJsonArray{QJsonObject{{"text", "gut"}}}}}}},
         "gut"},
        {"error answer",
         {{"error", QJsonObject{{"code", -32602}, {"message", "Unbekannt"}}}},
         "Fehler: Unbekannt"},
        {"error without message",
         {{"error", QJsonObject{{"code", 1}}}},
         "Fehler: MCP-Server hat nicht geantwortet"},
        {"neither", {{"jsonrpc", "2.0"}}, "Fehler: MCP-Server hat nicht geantwortet"},
    };
    // One connection serves all cases, so an error answer must leave it usable for the next call.
    Aufbau a({1000ms, 5000ms});
    a.starteStumm();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto [lauf, id] = a.ruf("werkzeug");
        QJsonObject antwort = f.antwort;
        antwort.insert("id", id);
        a.server->sende(antwort);
        EXPECT_EQ(ergebnisVon(lauf), QString::fromUtf8(f.erwartet));
    }
    const QJsonObject gesendet = a.server->empfangen.last();
    EXPECT_EQ(gesendet.value("method"), "tools/call");
    EXPECT_EQ(gesendet.value("params").toObject(),
              (QJsonObject{{"name", "werkzeug"}, {"arguments", QJsonObject{{"x", 1}}}}));
}

// A result beyond 64 KiB reaches the model cut on a character boundary, with a note; the
// limit itself passes whole.
TEST(MCPVerbindung, LangesErgebnisWirdGekuerzt) {
    Aufbau a({1000ms, 5000ms});
    a.starteStumm();
    const auto antwort = [&](const QString& text) {
        auto [lauf, id] = a.ruf();
        a.server->sende(antwortMit(
            id, {{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}}));
        return ergebnisVon(lauf);
    };
    const QString genau(MCPVerbindung::ergebnisGrenze, u'a');
    // A text of exactly the limit comes back without a note; shortening begins one byte later.
    EXPECT_EQ(antwort(genau), genau);
    // "ä" takes two bytes: the cut falls inside one and steps back before it.
    const QString umlaute =
        QString(MCPVerbindung::ergebnisGrenze / 2, u'a') + "b" + QString(200'000, u'ä');
    const QString gekuerzt = antwort(umlaute);
    // Rounds up to whole KiB: 432769 bytes are named as 423 KiB.
    const QString hinweis = QString("\n\n[Ergebnis gekürzt: Der Server lieferte %1 KiB, hier "
                                    "stehen nur die ersten 64 KiB.]")
                                .arg((umlaute.toUtf8().size() + 1023) / 1024);
    ASSERT_TRUE(gekuerzt.endsWith(hinweis)) << gekuerzt.right(200).toStdString();
    const QString teil = gekuerzt.chopped(hinweis.size());
    // Fails if half a character was turned into a replacement character at the cut.
    EXPECT_TRUE(umlaute.startsWith(teil));
    EXPECT_LE(teil.toUtf8().size(), MCPVerbindung::ergebnisGrenze);
    // Stepping back costs at most one byte here, so a cut that drops more than the split character
    // is noticed.
    EXPECT_GE(teil.toUtf8().size(), MCPVerbindung::ergebnisGrenze - 1);
    EXPECT_EQ(teil.back(), u'ä');
}

// A server that exits is noticed at once, not at the end of each call's time-out.
TEST(MCPVerbindung, EndeDesServersBeendetWartendeSofort) {
    Aufbau a({1000ms, 60000ms});
    a.starteStumm();
    // Connected before the server dies, so the signal cannot be missed.
    QSignalSpy beendet(a.verbindung.get(), &MCPVerbindung::beendet);
    auto [lauf, id] = a.ruf();
    a.server->stirbt();
    // The text tells the two endings apart: a time-out would say "Timeout", so this one comes from
    // the exit.
    EXPECT_EQ(ergebnisVon(lauf, 2000), "Fehler: MCP-Server beendet");
    EXPECT_EQ(beendet.count(), 1);
    EXPECT_FALSE(a.verbindung->laeuft());
    EXPECT_FALSE(a.verbindung->prozessLebt());
    // Calls made after the end are answered without waiting for a deadline, and `starte` then
    // gives an empty list; the connection does not revive its process.
    EXPECT_EQ(ergebnis(a.verbindung->rufeWerkzeug("echo", {}), 500), "Fehler: MCP-Server beendet");
    EXPECT_TRUE(ergebnis(a.verbindung->starte(), 500).isEmpty());
}

TEST(MCPVerbindung, BeendenLaesstWartendeNichtHaengen) {
    Aufbau a({1000ms, 60000ms});
    a.starteStumm();
    auto [lauf, id] = a.ruf();
    // Ending from our side releases the waiting call with the same text as a server that exits by
    // itself.
    a.verbindung->beende();
    EXPECT_EQ(a.server->beendeAufrufe, 1);
    EXPECT_EQ(ergebnisVon(lauf, 2000), "Fehler: MCP-Server beendet");
    // A repeated `beende` is allowed and does not reach the process a second time.
    a.verbindung->beende();
    EXPECT_EQ(a.server->beendeAufrufe, 1);
}

// A server that writes without line breaks costs at most the cap, then ends.
TEST(MCPVerbindung, ZeileUeberDerGrenzeBeendetDenServer) {
    Aufbau a({1000ms, 60000ms});
    a.starteStumm();
    auto [lauf, id] = a.ruf();
    const QByteArray block(1024 * 1024, 'x');
    // Four blocks of 1 MiB make 4194304 bytes without a line end, held back as one unfinished
    // line.
    for (int i = 0; i < 4; ++i)
        a.server->sendeRoh(block);
    EXPECT_FALSE(warteBis([&] { return lauf->fertig; }, 100)); // exactly the cap is fine
    // One byte more crosses the cap. The waiting call gets the reason, and the process is ended
    // from our side.
    a.server->sendeRoh("y");
    EXPECT_EQ(ergebnisVon(lauf, 2000), "Fehler: Antwort des MCP-Servers zu lang");
    EXPECT_EQ(a.server->beendeAufrufe, 1);
    EXPECT_FALSE(a.verbindung->laeuft());
}

TEST(MCPVerbindung, LangeZeileMitZeilenendeInEinemStueck) {
    Aufbau a({1000ms, 60000ms});
    a.starteStumm();
    auto [lauf, id] = a.ruf();
    // Here the line is complete on arrival, so checking just the unfinished rest would miss it.
    // Taken as an ordinary blank line it would be ignored, and the call would go on waiting.
    a.server->sendeRoh(QByteArray(MCPVerbindung::zeilenGrenze + 1, ' ') + "\n");
    EXPECT_EQ(ergebnisVon(lauf, 2000), "Fehler: Antwort des MCP-Servers zu lang");
}
