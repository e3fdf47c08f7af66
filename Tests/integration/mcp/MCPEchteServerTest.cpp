#include "MCPTestServer.h"
#include "Vokami/Agent/DateiServer.h"

#include "VokamiCore/MCP/MCPRegistratur.h"
#include "VokamiCore/MCP/MCPVerbindung.h"

#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
