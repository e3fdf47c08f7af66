// An action run whose model calls the real filesystem server's tools: reading goes through
// unasked (the server marks it read-only), writing raises the confirmation panel on a real X
// server, answered with a real click. Cancel leaves the folder as it was.
#include "MCPTestServer.h"
#include "Vokami/Agent/DateiServer.h"

#include "Fakes/SkriptChatSender.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Agent/BestaetigungController.h"
#include "Vokami/Agent/ServerWerkzeuge.h"
#include "Vokami/Agent/Werkzeugausstattung.h"
#include "VokamiCore/Agent/Agent.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/MCP/MCPRegistratur.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

constexpr int startFrist = 120000; // node servers start slowly on a loaded machine

class MCPBestaetigung : public ::testing::Test {
protected:
    void SetUp() override { MCPTestServer::pruefeInstallation(); }
    void TearDown() override {
        registratur.beendeAlle();
        EXPECT_TRUE(warteBis([&] { return !registratur.prozesseLaufen(); }, 10000));
    }

    QTemporaryDir ordner{TestUmgebung::wurzel() + "/fs-XXXXXX"};
    MCPRegistratur registratur{DateiServer::prozessFabrik()};
    BestaetigungController bestaetigung;
    QObject waechter;
    int panels = 0;

    QString pfad(const QString& name) const { return ordner.path() + "/" + name; }

    // The model reads vorlage.txt, then writes kopie.txt, then answers; every panel that
    // shows is answered by a click on OK or Cancel.
    Agent::Ergebnis laufe(bool ok, std::shared_ptr<SkriptChatSender> sender) {
        QObject::connect(&bestaetigung, &BestaetigungController::panelGezeigt, &waechter, [&, ok] {
            ++panels;
            BestaetigungPanel* panel = bestaetigung.panel();
            // The buttons answer once the panel has armed them.
            EXPECT_TRUE(warteBis(
                [&] {
                    return panel->isVisible() && panel->windowOpacity() > 0.99 && panel->scharf();
                },
                60000));
            EXPECT_TRUE(Xdotool::klicke(ok ? panel->okKnopf() : panel->abbrechenKnopf()));
        });
        const Bestaetiger gate = Werkzeugausstattung::gate(
            false, &waechter, [this](Bestaetigungsfrage f) { return bestaetigung.frage(f); });
        const MCPServerKonfig server{
            QUuid::createUuid(), "Dateien",
            MCPTestServer::dateisystem(MCPTestServer::neueMarke(), ordner.path()), true};
        QList<Werkzeug> werkzeuge =
            ergebnis(ServerWerkzeuge::aus(registratur, {server}, gate), startFrist);
        werkzeuge.append(Werkzeuge::antworte());
        sender->antworte(SkriptChatSender::aufrufe({SkriptChatSender::aufruf(
            "a", "dateien_read_text_file", {{"path", pfad("vorlage.txt")}})}));
        sender->antworte(SkriptChatSender::aufrufe({SkriptChatSender::aufruf(
            "b", "dateien_write_file", {{"path", pfad("kopie.txt")}, {"content", "neu"}})}));
        sender->antworte(SkriptChatSender::text("Erledigt."));
        const Agent agent(sender, Werkzeugkasten(werkzeuge), 5, 2, {});
        auto lauf = starte(agent.fuehreAusMitKanal({}));
        EXPECT_TRUE(warteBis([&] { return lauf->fertig; }, 60000));
        return lauf->wert.value_or(Agent::Ergebnis("", "abgestürzt"));
    }

    // What the model was told about call n (0: the read, 1: the write).
    static QString antwortAn(const SkriptChatSender& sender, std::size_t n) {
        const auto& anfragen = sender.zustand()->anfragen;
        if (anfragen.size() <= n + 1) return {};
        return anfragen[n + 1].nachrichten.last().toObject().value("content").toString();
    }

    QString inhalt(const QString& name) const {
        QFile f(pfad(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void legeVorlageAn() {
        QFile f(pfad("vorlage.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vorlage");
    }
};

} // namespace

TEST_F(MCPBestaetigung, SchreibenFragtUndAbbrechenLaesstDenOrdnerWieErWar) {
    legeVorlageAn();
    auto sender = std::make_shared<SkriptChatSender>();
    EXPECT_EQ(laufe(false, sender).text, "Erledigt.");
    EXPECT_EQ(panels, 1); // only the write asked
    EXPECT_EQ(antwortAn(*sender, 0), "Vorlage");
    EXPECT_EQ(antwortAn(*sender, 1), "Vom Nutzer abgebrochen.");
    EXPECT_FALSE(QFile::exists(pfad("kopie.txt")));
}

TEST_F(MCPBestaetigung, SchreibenNachOkGeschieht) {
    legeVorlageAn();
    auto sender = std::make_shared<SkriptChatSender>();
    EXPECT_EQ(laufe(true, sender).text, "Erledigt.");
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(inhalt("kopie.txt"), "neu");
}
