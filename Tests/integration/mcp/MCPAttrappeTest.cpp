#include "MCPTestServer.h"
#include "Vokami/Agent/DateiServer.h"

#include "VokamiCore/MCP/MCPRegistratur.h"

#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Starting node servers on a loaded two-core machine takes many seconds each; the
// registry itself gives up on a silent server after 40 s.
constexpr int attrappenStartFrist = 120000;

// Calls of the fake server's one tool, "los", through a registry whose call time-out is
// a minute: an answer in seconds comes from noticing, not from waiting it out.
struct Attrappe : ::testing::Test {
    MCPRegistratur registratur{DateiServer::prozessFabrik(),
                               MCPVerbindung::Fristen{20000ms, 60000ms}};
    QString marke = MCPTestServer::neueMarke();

    void SetUp() override { MCPTestServer::pruefeInstallation(); }

    MCPServerKonfig eintrag(const QString& modus) {
        return MCPServerKonfig{QUuid::createUuid(), "Attrappe",
                               MCPTestServer::attrappe(marke, modus), true};
    }
    MCPWerkzeug los(const MCPServerKonfig& e) {
        const auto w = ergebnis(registratur.werkzeuge({e}), attrappenStartFrist);
        if (w.size() != 1) throw std::runtime_error("keine Werkzeuge");
        return w.front();
    }
};

// A zombie counts as gone: whether anyone reaps it is not ours to decide.
bool lebt(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray zeile = stat.readAll();
    const qsizetype nachName = zeile.lastIndexOf(')');
    return nachName > 0 && zeile.mid(nachName + 2, 1) != "Z";
}

} // namespace

TEST_F(Attrappe, ServerStirbtMittenImAufruf) {
    const auto e = eintrag("stirbt");
    const auto w = los(e);
    EXPECT_EQ(ergebnis(w.ausfuehren({}), 10000), "Fehler: MCP-Server beendet");
    EXPECT_TRUE(warteBis([&] { return !registratur.prozesseLaufen(); }, 60000));
    // Dropped: the next run starts it again.
    const auto wieder = los(e);
    EXPECT_TRUE(registratur.prozesseLaufen());
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 1);
    registratur.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return MCPTestServer::prozesseMit(marke) == 0; }, 10000));
}

TEST_F(Attrappe, ZeileOhneEndeBeendetDenServer) {
    const auto w = los(eintrag("endlos"));
    EXPECT_EQ(ergebnis(w.ausfuehren({}), 20000), "Fehler: Antwort des MCP-Servers zu lang");
    EXPECT_TRUE(warteBis([&] { return !registratur.prozesseLaufen(); }, 10000));
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 0);
}

// Our answers as the server saw them: "ping" gets an empty result, anything else
// "method not found"; neither resolved the call that was waiting under the same id.
TEST_F(Attrappe, AnfragenDesServersBekommenAntworten) {
    const auto w = los(eintrag("fragt"));
    const QString text = ergebnis(w.ausfuehren({}), 20000);
    const QJsonArray antworten = QJsonDocument::fromJson(text.toUtf8()).array();
    ASSERT_EQ(antworten.size(), 2) << text.toStdString();
    const QJsonObject ping = antworten[0].toObject();
    EXPECT_EQ(ping.value("result"), QJsonObject{});
    EXPECT_EQ(ping.value("jsonrpc"), "2.0");
    EXPECT_TRUE(ping.value("id").isDouble());
    const QJsonObject fremd = antworten[1].toObject();
    EXPECT_EQ(fremd.value("id"), "s-1");
    EXPECT_EQ(fremd.value("error").toObject().value("code"), -32601);
}

// A server that ignores both its closed input and SIGTERM, with a child that ignores
// SIGTERM as well: at the end nothing of it is left.
TEST_F(Attrappe, SturerServerUndSeinKindEndenMitDerGruppe) {
    const auto w = los(eintrag("stur"));
    const pid_t kind = ergebnis(w.ausfuehren({}), 20000).toInt();
    ASSERT_GT(kind, 0);
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 2);
    registratur.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return !registratur.prozesseLaufen(); }, 10000));
    EXPECT_TRUE(warteBis([&] { return !lebt(kind); }, 60000));
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 0);
}

// The server leaves when its input closes, but its child would stay.
TEST_F(Attrappe, ZurueckgelassenesKindEndetAuch) {
    const auto w = los(eintrag("kind"));
    const pid_t kind = ergebnis(w.ausfuehren({}), 20000).toInt();
    ASSERT_GT(kind, 0);
    registratur.beendeAlle();
    EXPECT_TRUE(warteBis([&] { return !registratur.prozesseLaufen(); }, 10000));
    EXPECT_TRUE(warteBis([&] { return !lebt(kind); }, 60000));
    EXPECT_EQ(MCPTestServer::prozesseMit(marke), 0);
}
