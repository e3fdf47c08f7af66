/*
 * Runs a tool registry against fake server processes and checks which tools it offers, under which
 * names, and when it starts, reuses, replaces or ends a process. A test fills the tables of
 * RegistraturAufbau, passes a list of entries to `werkzeuge`, then looks at the returned tools and
 * at the fakes collected in `server`. Indexes into `server` follow the order in which processes
 * were requested, so they depend on the order of entries and runs. Changing a kept entry counts as
 * an edit of the same server, while a newly built entry has a new id. Log checks read the last
 * line right after the run.
 */
#include "VokamiCore/MCP/MCPRegistratur.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include "Fakes/FakeMCPProzess.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/QtAusgabe.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Every process the registry asks for is a fake; each new one answers with the tools
// given for its command line.
struct RegistraturAufbau {
    // A command without an entry here is looked up as an empty array.
    QHash<QString, QJsonArray> werkzeugeJeBefehl;
    QSet<QString> stumm; // commands whose servers never answer their tool list
    QList<std::shared_ptr<FakeMCPServer>> server;
    // Affects one process: the factory resets it through std::exchange when it makes the next
    // fake.
    bool naechsterScheitert = false;
    // Must stay declared before `registratur`, whose initializer reads it; members are initialized
    // in the order of declaration, not in that of the constructor.
    MCPVerbindung::Fristen fristen;
    // Declared last and therefore destroyed first, because its factory and the message handlers
    // capture `this` and use the members above.
    MCPRegistratur registratur{
        [this](const MCPServerKonfig&) {
            auto s = std::make_shared<FakeMCPServer>();
            s->startScheitert = std::exchange(naechsterScheitert, false);
            s->beiNachricht = [this](const QJsonObject& o, FakeMCPServer& f) {
                // Swallows the tool list request alone; the handshake still goes to braverServer,
                // so the server is up but leaves its list open.
                if (stumm.contains(f.befehl) && o.value("method") == "tools/list") return;
                // Both tables are read for each message, not when the fake is made, so a test can
                // change them between two runs.
                braverServer(werkzeugeJeBefehl.value(f.befehl))(o, f);
            };
            // The test shares ownership of the fake, so its counters and `zerstoert` stay readable
            // after the registry has dropped the process.
            server.append(s);
            return std::make_unique<FakeMCPProzess>(s);
        },
        fristen};

    explicit RegistraturAufbau(MCPVerbindung::Fristen f = {200ms, 1000ms})
        : fristen(f) {}

    // Waits for the registry's task and returns its result. `belegt` holds names that are already
    // taken and that no tool may get.
    QList<MCPWerkzeug> werkzeuge(const QList<MCPServerKonfig>& eintraege,
                                 QSet<QString> belegt = {}) {
        return ergebnis(registratur.werkzeuge(eintraege, std::move(belegt)));
    }
};

// Each call creates a new id. A test that means the same server in a later run has to keep the
// entry and pass it again, as two calls with equal arguments give two servers.
MCPServerKonfig eintrag(const QString& name, const QString& befehl, bool aktiv = true) {
    return MCPServerKonfig{QUuid::createUuid(), name, befehl, aktiv};
}

// Keeps the order, so comparisons with it also check the order in which tools are offered.
QStringList namen(const QList<MCPWerkzeug>& werkzeuge) {
    QStringList n;
    for (const auto& w : werkzeuge)
        n.append(w.name);
    return n;
}

// Skipping empty parts matters because a final line break would otherwise make the last part
// empty. Any later log line takes the place of the expected one, so call it directly after the run
// in question.
QString letzteLogZeile() {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto zeilen = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    return zeilen.isEmpty() ? QString() : zeilen.last();
}

} // namespace

TEST(MCPRegistratur, WerkzeugeAusBeschreibungen) {
    RegistraturAufbau a;
    const QJsonObject schema{{"type", "object"},
                             {"properties", QJsonObject{{"pfad", QJsonObject{{"type", "string"}}}}},
                             {"required", QJsonArray{"pfad"}}};
    // Five descriptions go in and three come out: the one without a name and the one whose name is
    // the number 7 are dropped, without harm to their neighbours.
    a.werkzeugeJeBefehl["fs"] = QJsonArray{
        QJsonObject{{"name", "read_file"},
                    {"description", "Liest."},
                    {"inputSchema", schema},
                    {"annotations", QJsonObject{{"readOnlyHint", true}}}},
        QJsonObject{{"name", "write_file"}, {"annotations", QJsonObject{{"readOnlyHint", false}}}},
        QJsonObject{{"description", "ohne Namen"}},
        QJsonObject{{"name", 7}},
        QJsonObject{{"name", "hint_als_text"},
                    {"inputSchema", "kaputt"},
                    {"annotations", QJsonObject{{"readOnlyHint", "true"}}}},
    };
    const auto w = a.werkzeuge({eintrag("Files", "fs")});
    ASSERT_EQ(namen(w),
              QStringList({"files_read_file", "files_write_file", "files_hint_als_text"}));

    EXPECT_EQ(w[0].originalName, "read_file");
    // The entry's name goes in front in its original case, while the tool name carries it in lower
    // case.
    EXPECT_EQ(w[0].beschreibung, "[Files] Liest.");
    EXPECT_EQ(w[0].parameter, schema);
    EXPECT_TRUE(w[0].nurLesend);
    EXPECT_EQ(w[0].schema(),
              (QJsonObject{{"type", "function"},
                           {"function", QJsonObject{{"name", "files_read_file"},
                                                    {"description", "[Files] Liest."},
                                                    {"parameters", schema}}}}));

    const QJsonObject leer{{"type", "object"}, {"properties", QJsonObject{}}};
    // Without a description the server's own tool name takes its place.
    EXPECT_EQ(w[1].beschreibung, "[Files] write_file");
    // A missing `inputSchema` and one that is a text, as in w[2], both become the schema of an
    // object without properties.
    EXPECT_EQ(w[1].parameter, leer);
    EXPECT_FALSE(w[1].nurLesend);
    EXPECT_EQ(w[2].parameter, leer);
    // Only a JSON boolean counts as the hint: the text "true" leaves the tool marked as not just
    // reading.
    EXPECT_FALSE(w[2].nurLesend);

    // The call reaches the server under its own name, with the arguments unchanged.
    EXPECT_EQ(ergebnis(w[1].ausfuehren(QJsonObject{{"pfad", "/tmp/a"}})),
              R"(write_file: {"pfad":"/tmp/a"})");
}

TEST(MCPRegistratur, NurAktiveEintraegeMitBefehlStarten) {
    RegistraturAufbau a;
    a.werkzeugeJeBefehl["eins"] = QJsonArray{QJsonObject{{"name", "a"}}};
    a.werkzeugeJeBefehl["\n"] = QJsonArray{QJsonObject{{"name", "zeilenumbruch"}}};
    EXPECT_TRUE(a.werkzeuge({}).isEmpty());
    // Four entries, two processes: the inactive one and the one made of spaces and a tab start
    // nothing, whereas a lone line break does count as a command.
    const auto w = a.werkzeuge({eintrag("Aus", "eins", false), eintrag("Leer", " \t "),
                                eintrag("Umbruch", "\n"), eintrag("Eins", "eins")});
    EXPECT_EQ(namen(w), QStringList({"umbruch_zeilenumbruch", "eins_a"}));
    ASSERT_EQ(a.server.size(), 2);
    EXPECT_EQ(a.server[0]->befehl, "\n");
}

// Reuse, restart after an edit, and what switching an entry off leaves running.
TEST(MCPRegistratur, LebenszyklusDerProzesse) {
    RegistraturAufbau a;
    a.werkzeugeJeBefehl["alt"] = QJsonArray{QJsonObject{{"name", "x"}}};
    a.werkzeugeJeBefehl["neu"] = QJsonArray{QJsonObject{{"name", "y"}}};
    auto e = eintrag("Srv", "alt");

    // The second run reuses the process: the handshake happens once, the list is asked for in both
    // runs.
    a.werkzeuge({e});
    a.werkzeuge({e});
    ASSERT_EQ(a.server.size(), 1);
    EXPECT_EQ(a.server[0]->methoden(),
              QStringList({"initialize", "notifications/initialized", "tools/list", "tools/list"}));

    // Switching off hides the tools but leaves the process running, which is why switching on
    // again needs no new one.
    e.aktiv = false;
    EXPECT_TRUE(a.werkzeuge({e}).isEmpty());
    EXPECT_EQ(a.server[0]->beendeAufrufe, 0);
    e.aktiv = true;
    a.werkzeuge({e});
    EXPECT_EQ(a.server.size(), 1);

    // The id stays the same, so a changed command replaces the process: the old one is ended once
    // and a second one started.
    e.befehl = "neu";
    EXPECT_EQ(namen(a.werkzeuge({e})), QStringList({"srv_y"}));
    ASSERT_EQ(a.server.size(), 2);
    EXPECT_EQ(a.server[0]->beendeAufrufe, 1);
    // Being asked to end and being destroyed are separate steps, the latter possibly later, hence
    // the wait.
    EXPECT_TRUE(warteBis([&] { return a.server[0]->zerstoert; }));

    // A new name alone also replaces the process, although the command is unchanged.
    e.name = "Umbenannt";
    EXPECT_EQ(namen(a.werkzeuge({e})), QStringList({"umbenannt_y"}));
    EXPECT_EQ(a.server.size(), 3);
    EXPECT_EQ(a.server[1]->beendeAufrufe, 1);
}

TEST(MCPRegistratur, BeendeterServerWirdBeimNaechstenLaufNeuGestartet) {
    RegistraturAufbau a;
    a.werkzeugeJeBefehl["srv"] = QJsonArray{QJsonObject{{"name", "x"}}};
    const auto e = eintrag("Srv", "srv");
    const auto w = a.werkzeuge({e});
    a.server[0]->stirbt();
    EXPECT_TRUE(warteBis([&] { return a.server[0]->zerstoert; }));
    EXPECT_FALSE(a.registratur.prozesseLaufen());
    // A tool handed out before still answers, with the failure.
    EXPECT_EQ(ergebnis(w[0].ausfuehren({})), "Fehler: MCP-Server beendet");

    // The same unedited entry is enough to get a new process once the old one has died.
    EXPECT_EQ(namen(a.werkzeuge({e})), QStringList({"srv_x"}));
    EXPECT_EQ(a.server.size(), 2);
}

TEST(MCPRegistratur, NichtStartbarerServerWirdUebersprungen) {
    RegistraturAufbau a;
    a.werkzeugeJeBefehl["b"] = QJsonArray{QJsonObject{{"name", "x"}}};
    // Hits the first process requested, so the entry that is to fail must come first in the list.
    a.naechsterScheitert = true;
    const auto e = eintrag("Kaputt", "a");
    EXPECT_EQ(namen(a.werkzeuge({e, eintrag("B", "b")})), QStringList({"b_x"}));
    // Drops the first three fields separated by spaces and compares the rest of the line.
    EXPECT_EQ(letzteLogZeile().section(' ', 3),
              "FEHLER: MCP Kaputt: Start/Handshake fehlgeschlagen");
    // The next run tries again.
    a.werkzeuge({e});
    // The three are the failed start, B, and the second attempt, which succeeds because the flag
    // was used up.
    EXPECT_EQ(a.server.size(), 3);
    EXPECT_TRUE(a.server[2]->gestartet);
}

// Offered names are cut, cleaned of spaces and dots, and made unique with a number across servers
// and against the names already taken.
TEST(MCPRegistratur, NamenFuerDieAnbieter) {
    RegistraturAufbau a;
    const QString lang = QString(70, u'w');
    a.werkzeugeJeBefehl["srv"] = QJsonArray{
        QJsonObject{{"name", lang}},
        QJsonObject{{"name", lang + "-anders"}}, // the same after the cut
        QJsonObject{{"name", "lies datei.txt"}},
        QJsonObject{{"name", "ersetze_auswahl"}},
    };
    const auto e1 = eintrag("Files", "srv");
    const auto e2 = eintrag("Files", "srv"); // the same server twice runs twice
    const auto w = a.werkzeuge({e1, e2}, {"ersetze_auswahl", "files_ersetze_auswahl"});
    // "files_" and 70 letters make 76 characters; the cut leaves 60, here 6 + 54, and a suffix
    // such as "_2" is added after it, giving 62.
    const QString geschnitten = "files_" + QString(54, u'w');
    // The taken "ersetze_auswahl" does not collide, since the prefix comes first;
    // "files_ersetze_auswahl" does and leads to "_2". Counting goes on into the second server,
    // whose tools get "_3" and "_4".
    EXPECT_EQ(namen(w),
              QStringList({geschnitten, geschnitten + "_2", "files_lies_datei_txt",
                           "files_ersetze_auswahl_2", geschnitten + "_3", geschnitten + "_4",
                           "files_lies_datei_txt_2", "files_ersetze_auswahl_3"}));
    EXPECT_EQ(a.server.size(), 2);
    // The call sends the full name the server listed.
    EXPECT_EQ(ergebnis(w[1].ausfuehren({})), lang + "-anders: {}");
}

TEST(MCPRegistratur, BeendeAlleBeendetJedenProzess) {
    RegistraturAufbau a;
    a.werkzeugeJeBefehl["a"] = QJsonArray{QJsonObject{{"name", "x"}}};
    a.werkzeugeJeBefehl["b"] = QJsonArray{QJsonObject{{"name", "y"}}};
    auto ea = eintrag("A", "a");
    a.werkzeuge({ea, eintrag("B", "b")});
    ea.aktiv = false; // switched off: still running until quit
    a.werkzeuge({ea});
    EXPECT_TRUE(a.registratur.prozesseLaufen());

    // Reaches the switched-off entry too, which the last run no longer offered.
    a.registratur.beendeAlle();
    EXPECT_EQ(a.server[0]->beendeAufrufe, 1);
    EXPECT_EQ(a.server[1]->beendeAufrufe, 1);
    EXPECT_TRUE(warteBis([&] { return !a.registratur.prozesseLaufen(); }));
    EXPECT_TRUE(warteBis([&] { return a.server[0]->zerstoert && a.server[1]->zerstoert; }));
    // The registry stays usable after ending its processes: a further run starts a third one.
    a.werkzeuge({eintrag("A", "a")});
    EXPECT_EQ(a.server.size(), 3);
}

// At most 128 tools of one server reach a request; the log names the rest.
TEST(MCPRegistratur, HoechstensHundertachtundzwanzigJeServer) {
    RegistraturAufbau a;
    QJsonArray viele;
    for (int i = 0; i < 200; ++i)
        viele.append(QJsonObject{{"name", QStringLiteral("w%1").arg(i)}});
    a.werkzeugeJeBefehl["viele"] = viele;
    a.werkzeugeJeBefehl["b"] = QJsonArray{QJsonObject{{"name", "x"}}};
    const auto w = a.werkzeuge({eintrag("Viel", "viele"), eintrag("B", "b")});
    // The limit holds per server: 128 of the 200 from the first, w0 to w127, plus the one of B,
    // which is not crowded out.
    ASSERT_EQ(w.size(), 129);
    EXPECT_EQ(w[127].name, "viel_w127");
    EXPECT_EQ(w[128].name, "b_x");
    const QString zeile = letzteLogZeile();
    EXPECT_TRUE(zeile.contains("MCP Viel: 200 Werkzeuge angeboten, nur die ersten 128 gehen ans "
                               "Modell; ausgelassen: viel_w128, viel_w129, "))
        << zeile.toStdString();
    EXPECT_TRUE(zeile.endsWith("viel_w199")) << zeile.toStdString();
}

// A server that leaves its list unanswered costs one run its deadline; the next runs skip
// it at once while restarts try in the background, until one answers.
TEST(MCPRegistratur, StummerServerWirdUebersprungenBisErAntwortet) {
    RegistraturAufbau a({2000ms, 2000ms}); // the restart must still wait while the next run passes
    a.werkzeugeJeBefehl["s"] = QJsonArray{QJsonObject{{"name", "x"}}};
    a.werkzeugeJeBefehl["b"] = QJsonArray{QJsonObject{{"name", "y"}}};
    a.stumm.insert("s");
    const auto e = eintrag("Still", "s");
    const auto b = eintrag("B", "b");
    EXPECT_EQ(namen(a.werkzeuge({e, b})), QStringList({"b_y"}));
    EXPECT_TRUE(a.registratur.stumm(e.id));
    EXPECT_TRUE(letzteLogZeile().contains("MCP Still: Werkzeugliste unbeantwortet"));
    // Restarted in the background at once: the silent process is ended.
    ASSERT_EQ(a.server.size(), 3);
    // Entries are handled in turn: server[0] is the silent process, server[1] its restart, and
    // server[2] belongs to B, requested after the first deadline had passed.
    EXPECT_EQ(a.server[0]->beendeAufrufe, 1);
    EXPECT_TRUE(a.registratur.startetImHintergrund(e.id));

    // The next run does not wait for it, and asks the waiting restart nothing more.
    const qsizetype gesendet = a.server[1]->empfangen.size();
    EXPECT_EQ(namen(a.werkzeuge({e, b})), QStringList({"b_y"}));
    EXPECT_EQ(a.server.size(), 3);
    EXPECT_EQ(a.server[1]->empfangen.size(), gesendet);
    EXPECT_TRUE(a.registratur.startetImHintergrund(e.id));

    // The restart stays silent as well: ended; the next run skips and restarts again.
    ASSERT_TRUE(warteBis([&] { return !a.registratur.startetImHintergrund(e.id); }, 10000));
    EXPECT_TRUE(a.registratur.stumm(e.id));
    EXPECT_EQ(a.server[1]->beendeAufrufe, 1);
    a.stumm.clear();
    // Has to be connected before the run below, which sets off the restart that emits the signal.
    QSignalSpy wieder(&a.registratur, &MCPRegistratur::wiederDa);
    // The server would answer by now, but this run still skips it and merely starts the next
    // attempt, server[3].
    EXPECT_EQ(namen(a.werkzeuge({e, b})), QStringList({"b_y"}));
    ASSERT_EQ(a.server.size(), 4);
    ASSERT_TRUE(warteBis([&] { return !a.registratur.stumm(e.id); }));
    EXPECT_EQ(wieder.count(), 1);

    // Answered: offered again, by the restarted process.
    EXPECT_EQ(namen(a.werkzeuge({e, b})), QStringList({"still_x", "b_y"}));
    EXPECT_EQ(a.server.size(), 4);
    // One list request comes from the background restart, the other from the run that offers the
    // tool; the handshake is not repeated.
    EXPECT_EQ(a.server[3]->methoden(),
              QStringList({"initialize", "notifications/initialized", "tools/list", "tools/list"}));
}

// An edited entry is a new server: asked like any other, even while the old one is silent.
TEST(MCPRegistratur, GeaenderterStummerEintragWirdNeuGefragt) {
    RegistraturAufbau a;
    a.werkzeugeJeBefehl["neu"] = QJsonArray{QJsonObject{{"name", "x"}}};
    a.stumm.insert("alt");
    auto e = eintrag("E", "alt");
    EXPECT_TRUE(a.werkzeuge({e}).isEmpty());
    // Same id, new command: the silence noted for the old process must not carry over, or this run
    // would skip the entry.
    e.befehl = "neu";
    EXPECT_EQ(namen(a.werkzeuge({e})), QStringList({"e_x"}));
    EXPECT_FALSE(a.registratur.stumm(e.id));
}
