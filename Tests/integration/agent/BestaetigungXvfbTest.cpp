// A changing tool asks through the confirmation panel on a real X server; the answer is a
// real mouse click (xdotool). A click before the panel has armed its buttons does nothing;
// then Cancel leaves the file as it was, OK lets the tool act.
#include "Fakes/FakePlaner.h"
#include "Fakes/SkriptChatSender.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/QtAusgabe.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Agent/BestaetigungController.h"
#include "Vokami/Agent/Werkzeugausstattung.h"
#include "VokamiCore/Agent/Agent.h"
#include "VokamiCore/Agent/Werkzeuge.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QCoro::Task<Werkzeugausgabe> schreibe(QString pfad, QString inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) co_return Werkzeugausgabe::fehler("nicht schreibbar");
    f.write(inhalt.toUtf8());
    co_return Werkzeugausgabe::ok("geschrieben");
}

class BestaetigungXvfb : public ::testing::Test {
protected:
    QTemporaryDir ordner;
    QString datei;
    FakePlaner planer; // the arming delay passes when the test says so
    BestaetigungController bestaetigung{&planer};
    QObject waechter;

    void SetUp() override {
        datei = ordner.filePath("notiz.txt");
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    static qsizetype ignorierteKlicks() {
        QFile f(geschriebenesLog());
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).count("Klick vor der Freigabe ignoriert")
                   : 0;
    }
    QString inhalt() {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // One agent run whose model calls a writing tool, then answers; the panel is answered
    // by a click on `knopf`.
    Agent::Ergebnis laufe(bool ok, std::shared_ptr<SkriptChatSender> sender) {
        const Bestaetiger gate = Werkzeugausstattung::gate(
            false, &waechter, [this](Bestaetigungsfrage f) { return bestaetigung.frage(f); });
        Werkzeug w{"datei_schreiben", Werkzeuge::dateiSchreibenSpec(),
                   [this](QJsonObject a) { return schreibe(datei, a.value("inhalt").toString()); }};
        w = mitBestaetigung(
            w,
            [](const QJsonObject& a) {
                return Bestaetigungsfrage("Datei überschreiben: „notiz.txt“?",
                                          a.value("inhalt").toString());
            },
            gate);
        sender->antworte(SkriptChatSender::aufrufe({SkriptChatSender::aufruf(
            "a", "datei_schreiben", {{"pfad", datei}, {"inhalt", "neu"}})}));
        sender->antworte(SkriptChatSender::text("Erledigt."));
        const Agent agent(sender, Werkzeugkasten({w, Werkzeuge::antworte()}), 5, 2, {});
        auto lauf = starte(agent.fuehreAusMitKanal({}));
        EXPECT_TRUE(warteBis([&] { return bestaetigung.panel() != nullptr; }, 60000));
        BestaetigungPanel* panel = bestaetigung.panel();
        if (!panel) return Agent::Ergebnis("", "kein Panel");
        EXPECT_TRUE(
            warteBis([&] { return panel->isVisible() && panel->windowOpacity() > 0.99; }, 60000));
        EXPECT_FALSE(panel->isActiveWindow()); // asking never takes the keyboard
        QPushButton* knopf = ok ? panel->okKnopf() : panel->abbrechenKnopf();
        // Too early: the click arrives, and nothing answers.
        const qsizetype frueh = ignorierteKlicks();
        EXPECT_TRUE(Xdotool::klicke(knopf));
        EXPECT_TRUE(warteBis([&] { return ignorierteKlicks() > frueh; }, 10000));
        EXPECT_FALSE(lauf->fertig);
        EXPECT_EQ(bestaetigung.panel(), panel);
        EXPECT_FALSE(panel->beantwortet());
        planer.vorspulen(BestaetigungPanel::scharfMs);
        EXPECT_TRUE(panel->scharf());
        EXPECT_TRUE(Xdotool::klicke(knopf));
        EXPECT_TRUE(warteBis([&] { return lauf->fertig; }, 10000));
        return lauf->wert.value_or(Agent::Ergebnis("", "abgestürzt"));
    }
};

} // namespace

TEST_F(BestaetigungXvfb, AbbrechenLaesstAllesWieEsWar) {
    auto sender = std::make_shared<SkriptChatSender>();
    const auto e = laufe(false, sender);
    EXPECT_EQ(e.text, "Erledigt.");
    EXPECT_EQ(inhalt(), "alt");
    ASSERT_EQ(sender->zustand()->anfragen.size(), 2u);
    EXPECT_EQ(
        sender->zustand()->anfragen[1].nachrichten.last().toObject().value("content").toString(),
        "Vom Nutzer abgebrochen.");
    EXPECT_TRUE(warteBis([&] { return bestaetigung.panel() == nullptr; }));
}

TEST_F(BestaetigungXvfb, OkLaesstDasWerkzeugHandeln) {
    auto sender = std::make_shared<SkriptChatSender>();
    laufe(true, sender);
    EXPECT_EQ(inhalt(), "neu");
}
