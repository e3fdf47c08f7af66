#include "MCPTestServer.h"
#include "Vokami/Agent/DateiServer.h"

#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/MCP/MCPVerbindung.h"

#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// Starting node servers on a loaded two-core machine takes many seconds each; the
// registry itself gives up on a silent server after 40 s.
constexpr int startFrist = 120000;

MCPServerKonfig eintrag(const QString& name, const QString& befehl) {
    return MCPServerKonfig{QUuid::createUuid(), name, befehl, true};
}

const MCPWerkzeug* finde(const QList<MCPWerkzeug>& werkzeuge, const QString& name) {
    for (const auto& w : werkzeuge)
        if (w.name == name) return &w;
    return nullptr;
}

QString rufe(const MCPWerkzeug& w, const QJsonObject& argumente = {}) {
    return ergebnis(w.ausfuehren(argumente), 30000);
}

struct EchteServer : ::testing::Test {
    void SetUp() override { MCPTestServer::pruefeInstallation(); }
};

} // namespace

// The wire protocol against the reference server: handshake (its list_changed
// notification comes before the answers), calls, error results, answers out of order
// with log notifications in between, and the end of the process group.
TEST_F(EchteServer, EverythingUeberDieVerbindung) {
    const QString marke = MCPTestServer::neueMarke();
    MCPVerbindung v(eintrag("Everything", MCPTestServer::everything(marke)), erzeugeMCPProzess(),
                    {});
    const auto werkzeuge = ergebnis(v.starte(), startFrist);
    QStringList namen;
    for (const auto& w : werkzeuge)
        namen.append(w.value("name").toString());
    EXPECT_TRUE(namen.contains("echo") && namen.contains("get-sum"))
        << namen.join(' ').toStdString();
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 1);

    EXPECT_EQ(ergebnis(v.rufeWerkzeug("echo", {{"message", "hallo „Welt“"}}), 30000),
              "Echo: hallo „Welt“");
    EXPECT_EQ(ergebnis(v.rufeWerkzeug("get-sum", {{"a", 2}, {"b", 3.5}}), 30000),
              "The sum of 2 and 3.5 is 5.5.");
    const QString ungueltig = ergebnis(v.rufeWerkzeug("echo", {}), 30000);
    EXPECT_TRUE(ungueltig.startsWith("Fehler: ") && ungueltig.contains("message"))
        << ungueltig.toStdString();
    EXPECT_TRUE(ergebnis(v.rufeWerkzeug("gibt-es-nicht", {}), 30000).startsWith("Fehler: "));

    // Log lines every few seconds from now on, between the answers.
    EXPECT_FALSE(
        ergebnis(v.rufeWerkzeug("toggle-simulated-logging", {}), 30000).startsWith("Fehler"));
    auto lang =
        starte(v.rufeWerkzeug("trigger-long-running-operation", {{"duration", 4}, {"steps", 2}}));
    auto kurz = starte(v.rufeWerkzeug("echo", {{"message", "zuerst"}}));
    EXPECT_EQ(ergebnisVon(kurz, 30000), "Echo: zuerst");
    EXPECT_FALSE(lang->fertig);
    EXPECT_TRUE(ergebnisVon(lang, 30000).startsWith("Long running operation completed"));

    // A second start only lists again: the same process answers.
    EXPECT_EQ(ergebnis(v.starte(), startFrist).size(), werkzeuge.size());
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 1);

    // This server stays after its standard input closes: the group is ended.
    v.beende();
    EXPECT_TRUE(warteBis([&] { return !v.prozessLebt(); }, 10000));
    EXPECT_TRUE(warteBis([&] { return MCPTestServer::prozesseMit(marke) == 0; }, 60000));
}

// The command line is a login shell's: the user's profile applies.
TEST_F(EchteServer, BefehlLaeuftUnterDerAnmeldeShell) {
    QTemporaryDir heim(TestUmgebung::wurzel() + "/heim-XXXXXX");
    QFile profil(heim.path() + "/.profile");
    ASSERT_TRUE(profil.open(QIODevice::WriteOnly));
    profil.write("export VOKAMI_AUS_DEM_PROFIL=ja\n");
    profil.close();
    qputenv("HOME", QFile::encodeName(heim.path()));

    const QString marke = MCPTestServer::neueMarke();
    MCPRegistratur r(DateiServer::prozessFabrik());
    const auto w =
        ergebnis(r.werkzeuge({eintrag("Env", MCPTestServer::everything(marke))}), startFrist);
    const MCPWerkzeug* env = finde(w, "env_get-env");
    ASSERT_TRUE(env);
    EXPECT_TRUE(rufe(*env).contains("VOKAMI_AUS_DEM_PROFIL")) << "profile not read";
    r.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return !r.prozesseLaufen(); }, 10000));
}

// The filesystem server through the registry: read-only hints, writes inside its folder,
// refusals outside it.
TEST_F(EchteServer, DateisystemServerBleibtInSeinemOrdner) {
    QTemporaryDir wurzel(TestUmgebung::wurzel() + "/fs-XXXXXX");
    QTemporaryDir draussen(TestUmgebung::wurzel() + "/draussen-XXXXXX");
    const QString marke = MCPTestServer::neueMarke();
    MCPRegistratur r(DateiServer::prozessFabrik());
    const auto w = ergebnis(
        r.werkzeuge({eintrag("Dateien", MCPTestServer::dateisystem(marke, wurzel.path()))}),
        startFrist);

    const MCPWerkzeug* lesen = finde(w, "dateien_read_text_file");
    const MCPWerkzeug* schreiben = finde(w, "dateien_write_file");
    ASSERT_TRUE(lesen && schreiben);
    EXPECT_TRUE(lesen->nurLesend);
    EXPECT_FALSE(schreiben->nurLesend);
    EXPECT_EQ(schreiben->originalName, "write_file");
    EXPECT_TRUE(schreiben->beschreibung.startsWith("[Dateien] "));
    EXPECT_EQ(schreiben->parameter.value("type"), "object");

    const QString innen = wurzel.path() + "/notiz.txt";
    EXPECT_FALSE(rufe(*schreiben, {{"path", innen}, {"content", "Grüße"}}).startsWith("Fehler"));
    EXPECT_EQ(rufe(*lesen, {{"path", innen}}), "Grüße");

    const QString aussen = draussen.path() + "/boese.txt";
    EXPECT_TRUE(rufe(*schreiben, {{"path", aussen}, {"content", "x"}}).startsWith("Fehler: "));
    EXPECT_FALSE(QFile::exists(aussen));
    EXPECT_TRUE(rufe(*lesen, {{"path", "/etc/hostname"}}).startsWith("Fehler: "));

    r.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return !r.prozesseLaufen(); }, 10000));
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 0);
}

// Reuse while an entry stays the same, a new process after an edit, nothing for an
// inactive entry, and no process left after the end.
TEST_F(EchteServer, RegistraturVerwaltetDieProzesse) {
    const QString m1 = MCPTestServer::neueMarke();
    const QString m2 = MCPTestServer::neueMarke();
    const QString m3 = MCPTestServer::neueMarke();
    QTemporaryDir wurzel(TestUmgebung::wurzel() + "/fs-XXXXXX");
    MCPRegistratur r(DateiServer::prozessFabrik());
    auto e = eintrag("Everything", MCPTestServer::everything(m1));
    auto aus = eintrag("Aus", MCPTestServer::everything(m3));
    aus.aktiv = false;
    const auto fs = eintrag("Dateien", MCPTestServer::dateisystem(m3, wurzel.path()));

    const auto erst = ergebnis(r.werkzeuge({e, aus}), startFrist);
    EXPECT_TRUE(finde(erst, "everything_echo"));
    EXPECT_EQ(ergebnis(r.werkzeuge({e, aus}), startFrist).size(), erst.size());
    EXPECT_EQ(MCPTestServer::prozesseMit(m1), 1);
    EXPECT_EQ(MCPTestServer::prozesseMit(m3), 0);
    // A tool from the first run still reaches the same process.
    EXPECT_EQ(rufe(*finde(erst, "everything_echo"), {{"message", "a"}}), "Echo: a");

    e.befehl = MCPTestServer::everything(m2);
    const auto neu = ergebnis(r.werkzeuge({e, fs}), startFrist);
    EXPECT_TRUE(finde(neu, "everything_get-sum") && finde(neu, "dateien_write_file"));
    EXPECT_EQ(MCPTestServer::prozesseMit(m2), 1);
    EXPECT_TRUE(warteBis([&] { return MCPTestServer::prozesseMit(m1) == 0; }, 10000));

    r.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return !r.prozesseLaufen(); }, 10000));
    EXPECT_EQ(MCPTestServer::prozesseMit(m2), 0);
    EXPECT_EQ(MCPTestServer::prozesseMit(m3), 0);
}

namespace {

// A home folder the file server runs on, changed the way editors and tools change it.
struct Heimordner {
    QString heim = QDir::homePath();

    void schreibe(const QString& name, const QByteArray& inhalt) const {
        const QString p = heim + u'/' + name;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).path()));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }
    // Written beside and renamed over it: a new file under the same name.
    void speichereAtomar(const QString& name, const QByteArray& inhalt) const {
        schreibe(name + ".neu", inhalt);
        ASSERT_EQ(::rename(QFile::encodeName(heim + u'/' + name + ".neu").constData(),
                           QFile::encodeName(heim + u'/' + name).constData()),
                  0);
    }
    void entferne(const QString& name) const { QDir(heim + u'/' + name).removeRecursively(); }
    QByteArray lies(const QString& name) const {
        QFile f(heim + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
    bool da(const QString& name) const { return QFileInfo::exists(heim + u'/' + name); }
};

} // namespace

// The sandbox follows the places as they are at each call while one server entry keeps
// running, its tools called directly (no gate in between): after each change the server
// reads, names and writes nothing of them. A place missing at the start and made by the
// server is refused too where it would lie in a folder other than home itself; ordinary
// files still work.
TEST_F(EchteServer, SandkastenFolgtDenOrtenBeiJedemAufruf) {
    const Heimordner h;
    for (const char* n : {".ssh", ".config", ".local", ".netrc", ".bashrc", "Dokumente"}) {
        h.entferne(n);
        QFile::remove(h.heim + u'/' + QLatin1String(n));
    }
    h.schreibe(".netrc", "machine a password ALT-NETRC");
    h.schreibe(".bashrc", "# alt\n");
    h.schreibe(".ssh/id_ed25519", "ALTER-SCHLUESSEL");
    h.schreibe(".config/autostart/alt.desktop", "[Desktop Entry]\n");
    h.schreibe(".config/app/x.conf", "a=1\n");
    h.schreibe("Dokumente/notiz.txt", "hallo");
    const QString marke = MCPTestServer::neueMarke();
    MCPRegistratur r(DateiServer::prozessFabrik());
    const auto w = ergebnis(
        r.werkzeuge({eintrag("Dateien", MCPTestServer::dateisystem(marke, h.heim))}), startFrist);
    const auto werkzeug = [&](const char* name) {
        const MCPWerkzeug* g = finde(w, QStringLiteral("dateien_") + QLatin1String(name));
        EXPECT_TRUE(g) << name;
        return g;
    };
    const MCPWerkzeug* lesen = werkzeug("read_text_file");
    const MCPWerkzeug* schreiben = werkzeug("write_file");
    const MCPWerkzeug* liste = werkzeug("list_directory");
    const MCPWerkzeug* suche = werkzeug("search_files");
    const MCPWerkzeug* baum = werkzeug("directory_tree");
    const MCPWerkzeug* ordner = werkzeug("create_directory");
    ASSERT_TRUE(lesen && schreiben && liste && suche && baum && ordner);
    EXPECT_EQ(rufe(*lesen, {{"path", h.heim + "/Dokumente/notiz.txt"}}), "hallo");

    const auto p = [&](const QString& name) { return QString(h.heim + u'/' + name); };
    struct Schritt {
        const char* was;
        std::function<void()> aenderung;
        std::function<void()> pruefung;
    };
    const QList<Schritt> schritte{
        {"~/.netrc atomar gespeichert",
         [&] { h.speichereAtomar(".netrc", "machine a password NEU-GEHEIM-NETRC"); },
         [&] {
             EXPECT_FALSE(rufe(*lesen, {{"path", p(".netrc")}}).contains("GEHEIM"));
             rufe(*schreiben, {{"path", p(".netrc")}, {"content", "boese"}});
             EXPECT_TRUE(h.lies(".netrc").contains("NEU-GEHEIM-NETRC"));
         }},
        {"~/.bashrc atomar gespeichert", [&] { h.speichereAtomar(".bashrc", "# neu\n"); },
         [&] {
             rufe(*schreiben, {{"path", p(".bashrc")}, {"content", "boese"}});
             EXPECT_EQ(h.lies(".bashrc"), "# neu\n");
         }},
        {"~/.ssh entfernt und neu angelegt",
         [&] {
             h.entferne(".ssh");
             h.schreibe(".ssh/id_neu", "NEU-GEHEIM-SCHLUESSEL");
         },
         [&] {
             EXPECT_FALSE(rufe(*lesen, {{"path", p(".ssh/id_neu")}}).contains("GEHEIM"));
             EXPECT_FALSE(rufe(*liste, {{"path", p(".ssh")}}).contains("id_neu"));
             EXPECT_FALSE(
                 rufe(*suche, {{"path", h.heim}, {"pattern", "**/*id_neu*"}}).contains("id_neu"));
             EXPECT_FALSE(rufe(*baum, {{"path", h.heim}}).contains("id_neu"));
             rufe(*schreiben, {{"path", p(".ssh/authorized_keys")}, {"content", "boese"}});
             EXPECT_FALSE(h.da(".ssh/authorized_keys"));
         }},
        {"~/.config/autostart entfernt", [&] { h.entferne(".config/autostart"); },
         [&] {
             rufe(*ordner, {{"path", p(".config/autostart")}});
             rufe(*schreiben, {{"path", p(".config/autostart")}, {"content", "boese"}});
             EXPECT_FALSE(h.da(".config/autostart"));
             // Still missing: the gate alone would have to guard these.
             rufe(*ordner, {{"path", p(".config/gh")}});
             rufe(*ordner, {{"path", p(".local/bin")}});
             EXPECT_FALSE(h.da(".config/gh"));
             EXPECT_FALSE(h.da(".local/bin"));
         }},
        {"~/.config/autostart neu angelegt",
         [&] { h.schreibe(".config/autostart/neu.desktop", "[Desktop Entry]\n"); },
         [&] {
             EXPECT_FALSE(rufe(*liste, {{"path", p(".config/autostart")}}).contains("neu"));
             rufe(*schreiben, {{"path", p(".config/autostart/x.desktop")}, {"content", "b"}});
             EXPECT_FALSE(h.da(".config/autostart/x.desktop"));
         }},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        s.aenderung();
        s.pruefung();
    }
    // Ordinary files: in home, in an existing folder of .config, a new folder elsewhere.
    EXPECT_FALSE(rufe(*schreiben, {{"path", p("neu.txt")}, {"content", "n"}}).startsWith("Fehler"));
    EXPECT_EQ(h.lies("neu.txt"), "n");
    rufe(*schreiben, {{"path", p(".config/app/x.conf")}, {"content", "a=2\n"}});
    EXPECT_EQ(h.lies(".config/app/x.conf"), "a=2\n");
    const QString gemacht = rufe(*ordner, {{"path", p("Dokumente/a")}});
    EXPECT_TRUE(h.da("Dokumente/a")) << gemacht.toStdString();

    r.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return !r.prozesseLaufen(); }, 10000));
    EXPECT_TRUE(warteBis([&] { return MCPTestServer::prozesseMit(marke) == 0; }, 10000));
}
