// The floating-panel pattern offscreen: build once, placement, Escape and clicks, and a
// show during a fade-out that must stay shown.
#include "Vokami/Panels/SchwebePanel.h"
#include "Fakes/FakeKompositor.h"
#include "Hilfen/Warten.h"
#include "Vokami/Panels/CheatSheetController.h"
#include "Vokami/Panels/GlasVerlaufController.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(SchwebePanel, Mittig) {
    // 40 above the centre of the available area.
    EXPECT_EQ(SchwebePanelSteuerung::mittig(QRect(0, 0, 1280, 800), QSize(560, 660)),
              QPoint(360, 30));
    EXPECT_EQ(SchwebePanelSteuerung::mittig(QRect(100, 50, 1000, 700), QSize(540, 680)),
              QPoint(330, 20));
}

TEST(SchwebePanel, EinmalGebautEscapeUndKlicks) {
    CheatSheetController cheat(std::make_shared<FakeKompositor>(false));
    cheat.bringe(); // before the build: nothing
    EXPECT_FALSE(cheat.fenster());
    cheat.escape();
    cheat.zeige();
    SchwebePanel* panel = cheat.fenster();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(540, 680));
    cheat.zeige();
    EXPECT_EQ(cheat.fenster(), panel);
    // The cheat sheet ignores clicks elsewhere; Escape hides it.
    cheat.klick(panel->pos() + QPoint(-300, -300));
    EXPECT_TRUE(panel->isVisible());
    cheat.escape();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(cheat.ueberwacht());

    auto speicher = Speicher::imSpeicher();
    VerlaufStore verlauf(speicher);
    GlasVerlaufController v(verlauf, speicher, std::make_shared<FakeKompositor>(false));
    v.zeige();
    ASSERT_TRUE(v.fenster());
    const QPoint karte = v.fenster()->pos() + QPoint(100, 100);
    v.klick(karte); // on the card: the panel's own
    EXPECT_TRUE(v.fenster()->isVisible());
    v.klick(v.fenster()->pos() + QPoint(10, 10)); // the transparent margin is outside
    EXPECT_FALSE(v.fenster()->isVisible());
    // Hidden: clicks and Escape change nothing.
    v.klick(karte);
    v.escape();
    EXPECT_FALSE(v.fenster()->isVisible());
}

// A panel shown again while it fades out stays shown after the old fade ends.
TEST(SchwebePanel, NeueAnzeigeUeberlebtAusblenden) {
    // Fades run on the clock; a starved test process may see them end late, never early.
    constexpr int frist = 60000;
    CheatSheetController cheat(std::make_shared<FakeKompositor>(true));
    cheat.zeige();
    ASSERT_TRUE(warteBis([&] { return cheat.fenster()->windowOpacity() >= 0.99; }, frist));
    cheat.verstecke();
    ASSERT_TRUE(warteBis([&] { return cheat.fenster()->windowOpacity() < 0.9; }, frist));
    cheat.bringe();
    EXPECT_TRUE(cheat.ueberwacht());
    // Past the end the old fade would have had, and the new one is done.
    QElapsedTimer uhr;
    uhr.start();
    ASSERT_TRUE(warteBis(
        [&] {
            return uhr.elapsed() > SchwebePanelSteuerung::ausblendMs + 200 &&
                   cheat.fenster()->windowOpacity() >= 0.99;
        },
        frist));
    EXPECT_TRUE(cheat.fenster()->isVisible());

    // A plain hide still ends off screen.
    cheat.verstecke();
    EXPECT_TRUE(warteBis([&] { return !cheat.fenster()->isVisible(); }, frist));
}
