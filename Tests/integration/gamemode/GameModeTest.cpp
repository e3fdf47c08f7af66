#include "Hilfen/Warten.h"
#include "Hilfen/XSenke.h"
#include "Hilfen/XTastatur.h"
#include "Plattform/X11/EigeneEingabe.h"
#include "Plattform/X11/X11Fensterlage.h"
#include "Plattform/X11/X11Tastenlauscher.h"
#include "Vokami/Hotkeys/GameModeMonitor.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <unistd.h>

#include <gtest/gtest.h>

// Game mode under a real window manager (openbox), with Qt's screens of that X server.

namespace {

using Aktionen = QList<HotkeyAktion>;

class GameMode : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&lauscher, &X11Tastenlauscher::ausgeloest,
                         [this](const Aktionen& a) { gemeldet += a; });
        lauscher.setzeRegeln({{37, Tastennamen::flagShift | Tastennamen::flagCommand, false,
                               HotkeyRegel::Art::normal, QStringLiteral("⌘⇧L")},
                              {59, 0, true}});
        ASSERT_TRUE(lauscher.starte());
        ASSERT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 1; }));
        monitor.onChange = [this](bool an) { lauscher.setzeGameMode(an); };
    }

    // Presses the keys and waits until the listener has handled them.
    void tippe(std::initializer_list<const char*> akkord) {
        const quint64 start = lauscher.verarbeitet();
        std::vector<int> codes;
        for (auto t : akkord)
            codes.push_back(tastatur.keycode(t));
        for (int c : codes)
            tastatur.druecke(c);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            tastatur.lasse(*it);
        ASSERT_TRUE(warteBis([&] { return lauscher.verarbeitet() >= start + 2 * codes.size(); }));
        QCoreApplication::processEvents();
    }

    EigeneEingabe eigene;
    X11Tastenlauscher lauscher{eigene};
    GameModeMonitor monitor{std::make_unique<X11Fensterlage>()};
    XTastatur tastatur;
    Aktionen gemeldet;
};

// A full-screen window in front turns game mode on at its activation, long before the
// 3 s timer: grabs are released, the combination reaches the window and no manager hears
// a key. A normal window in front turns it off again.
TEST_F(GameMode, VollbildFensterVorneLaesstAlleTastenDurch) {
    monitor.starte();
    EXPECT_FALSE(monitor.aktiv());

    auto voll = std::make_unique<XSenke>(XSenke::Optionen{.vollbild = true});
    ASSERT_TRUE(voll->bereit());
    EXPECT_EQ(voll->groesse(), QSize(1280, 800));
    ASSERT_TRUE(warteBis([&] { return monitor.aktiv(); }, GameModeMonitor::intervallMs - 500));
    ASSERT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 0; }));

    tippe({"Super_L", "Shift_L", "l"});
    tippe({"Control_L"});
    EXPECT_TRUE(gemeldet.isEmpty());
    EXPECT_TRUE(voll->warteAuf(tastatur.keycode("l"), true));
    EXPECT_TRUE(voll->warteAuf(tastatur.keycode("Control_L"), false));

    // Another program comes to the front.
    XSenke klein({.pid = long(::getpid()) + 100000});
    ASSERT_TRUE(klein.bereit());
    ASSERT_TRUE(warteBis([&] { return !monitor.aktiv(); }, GameModeMonitor::intervallMs - 500));
    ASSERT_TRUE(warteBis([&] { return lauscher.anzahlGriffe() == 1; }));
    tippe({"Super_L", "Shift_L", "l"});
    EXPECT_EQ(gemeldet, Aktionen({{0, HotkeyAktion::Art::toggle}}));
    EXPECT_FALSE(klein.hat(tastatur.keycode("l"), true));
}

// Only the front application's windows count: a full-screen window of another program
// behind the front window leaves game mode off. Sizes include the window frame.
TEST_F(GameMode, VollbildEinesAnderenProgrammsDahinterZaehltNicht) {
    XSenke voll({.vollbild = true, .pid = long(::getpid()) + 100000});
    ASSERT_TRUE(voll.bereit());
    XSenke klein({.groesse = {300, 200}});
    ASSERT_TRUE(klein.bereit());

    X11Fensterlage lage;
    std::vector<QSize> fenster;
    // openbox names the active window shortly after the focus moved.
    EXPECT_TRUE(warteBis([&] {
        fenster = lage.vordergrundFenster();
        return fenster.size() == 1 && fenster[0] != QSize(1280, 800);
    }));
    ASSERT_EQ(fenster.size(), 1u);
    EXPECT_GT(fenster[0].height(), 200); // openbox's title bar
    EXPECT_GE(fenster[0].width(), 300);

    monitor.pruefe();
    EXPECT_FALSE(monitor.aktiv());
    const auto b = GameModeMonitor::qtBildschirme();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], QSize(1280, 800)) << b[0].width() << "x" << b[0].height();
}

} // namespace
