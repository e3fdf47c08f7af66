// The orb pill and the island as live displays: their panels across show, hide and a show
// within the fade-out, the level list of the orb pill, and the factory's choice.
#include "Fakes/FakeKompositor.h"
#include "Hilfen/Warten.h"
#include "Vokami/Overlays/Live/LiveAnzeigeFabrik.h"
#include "Vokami/Overlays/Live/LiveBoxController.h"
#include "Vokami/Overlays/Live/NotchInselController.h"
#include "Vokami/Overlays/Live/NotchInselMaler.h"
#include "Vokami/Overlays/Live/NotchInselView.h"
#include "Vokami/Overlays/Live/OrbPilleController.h"
#include "Vokami/Overlays/Live/OrbPilleMaler.h"
#include "Vokami/Overlays/Live/OrbPilleView.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <limits>

namespace {

Einstellungen einstellungen() {
    return Einstellungen(Speicher::imSpeicher());
}

// Lets the event loop run until the given time has passed since the timer started.
void laufeBis(const QElapsedTimer& seit, int ms) {
    warteBis([&] { return seit.elapsed() >= ms; }, ms + 1000);
}

} // namespace

TEST(PegelModel, SchiebtUndKlemmt) {
    PegelModel m;
    EXPECT_EQ(m.werte(), QList<double>(22, 0.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double w : {-0.5, 3.0, nan, 0.25})
        m.schiebe(w);
    EXPECT_EQ(m.werte().size(), 22);
    EXPECT_EQ(m.werte().mid(18), (QList<double>{0, 1, 0, 0.25}));
    for (int i = 0; i < 30; ++i)
        m.schiebe(i / 100.0);
    ASSERT_EQ(m.werte().size(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_DOUBLE_EQ(m.werte()[i], (i + 8) / 100.0);
}

TEST(OrbPille, Masse) {
    EXPECT_DOUBLE_EQ(OrbPilleMaler::wellenBreite(22), 150.5);
    const QRectF k = OrbPilleMaler::kapsel(QSizeF(360, 160), 22);
    EXPECT_DOUBLE_EQ(k.width(), 24 + 8 + 14 + 150.5 + 24);
    EXPECT_DOUBLE_EQ(k.height(), 13 + 30 + 13);
    EXPECT_EQ(k.center(), QPointF(180, 80));
    // At rest the bars ripple between about 5.4 and 7.2 points; a level of 1 reaches 29.2.
    for (int i = 0; i < 22; ++i)
        for (double t : {0.0, 0.4, 1.3}) {
            EXPECT_GE(OrbPilleMaler::balkenHoehe(0, i, t), 5.44 - 1e-9);
            EXPECT_LE(OrbPilleMaler::balkenHoehe(0, i, t), 7.2 + 1e-9);
        }
    EXPECT_NEAR(OrbPilleMaler::balkenHoehe(1, 0, 3.14159265358979 / 4), 29.2, 1e-9);
}

TEST(OrbPille, ZeigenVersteckenZeigen) {
    OrbPilleController c(einstellungen(), std::make_shared<FakeKompositor>());
    c.verstecke(); // never shown: nothing happens
    EXPECT_EQ(c.fenster(), nullptr);

    c.zeige();
    OrbPilleView* panel = c.fenster();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), OrbPilleView::panelGroesse);
    c.pegel(0.7);
    c.aktualisiere(QStringLiteral("wird ignoriert"));
    EXPECT_EQ(c.model().werte().back(), 0.7);
    c.zeige();
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_EQ(c.gen(), 2);
    EXPECT_EQ(panel->inhalte(), 3); // one at construction, a fresh one per show
    EXPECT_EQ(c.model().werte(), QList<double>(22, 0.0));
    ASSERT_TRUE(warteBis([&] { return panel->windowOpacity() == 1.0; }));

    // A show within the fade-out keeps the panel, which ends opaque.
    QElapsedTimer seit;
    seit.start();
    c.verstecke();
    laufeBis(seit, 100);
    c.zeige();
    EXPECT_EQ(c.fenster(), panel);
    ASSERT_TRUE(warteBis([&] { return panel->windowOpacity() == 1.0; }));
    laufeBis(seit, OrbPilleController::ausblendMs + 150);
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowOpacity(), 1.0);

    // A fade-out that completes tears the panel down; the next show builds a new one.
    c.verstecke();
    ASSERT_TRUE(warteBis([&] { return c.fenster() == nullptr; }));
    c.zeige();
    ASSERT_NE(c.fenster(), nullptr);
    EXPECT_EQ(c.fenster()->inhalte(), 2);
}

TEST(OrbPille, EinstellungenJeShow) {
    Einstellungen e = einstellungen();
    e.setze(Einst::aiVerlaufAktiv, false);
    OrbPilleController c(e, std::make_shared<FakeKompositor>());
    c.zeige();
    EXPECT_FALSE(c.fenster()->aiAktiv());
    EXPECT_TRUE(c.fenster()->auroraAktiv());
    EXPECT_FALSE(c.fenster()->bild(0).aiAktiv);
    e.setze(Einst::aiVerlaufAktiv, true);
    c.zeige();
    EXPECT_TRUE(c.fenster()->aiAktiv());
}

// A new level springs the bar there; the ripple and the spring are functions of time.
TEST(OrbPille, BalkenFedern) {
    OrbPilleController c(einstellungen(), std::make_shared<FakeKompositor>());
    c.zeige();
    OrbPilleView* v = c.fenster();
    const double start = 1000;
    EXPECT_EQ(v->bild(start).balken, QList<double>(22, 0.0));
    c.pegel(1);
    // The view took the change at the current clock, so look well after it.
    const auto spaeter = v->bild(1e12).balken;
    EXPECT_NEAR(spaeter.back(), 1, 1e-6);
    EXPECT_NEAR(spaeter.front(), 0, 1e-6);
}

// Without a compositor both panels draw solid and are clipped to their shape.
TEST(LiveAnzeigen, OhneKompositor) {
    const auto komp = std::make_shared<FakeKompositor>(false);
    OrbPilleController orb(einstellungen(), komp);
    orb.zeige();
    EXPECT_TRUE(orb.fenster()->bild(0).solide);
    EXPECT_FALSE(orb.fenster()->mask().isEmpty());
    EXPECT_TRUE(orb.fenster()->mask().boundingRect().width() < OrbPilleView::panelGroesse.width());
    NotchInselController insel(einstellungen(), komp);
    insel.zeige();
    EXPECT_EQ(insel.fenster()->mask().boundingRect().width(), 454);
    EXPECT_EQ(insel.fenster()->mask().boundingRect().top(), 0);
}

TEST(Insel, Masse) {
    const QSizeF panel(560, 90);
    // Open: 8 + 10 + 400 + 2·18 wide and 34 high, hanging at the top centre.
    EXPECT_EQ(NotchInselMaler::insel(panel, 1), QRectF(53, 0, 454, 34));
    // Closed: the orb with 12 points on either side, shown at 0.28 × 0.55.
    EXPECT_EQ(NotchInselMaler::insel(panel, 0), QRectF(264, 0, 32, 34));
    const QRectF zu = NotchInselMaler::sichtbareInsel(panel, 0);
    EXPECT_NEAR(zu.width(), 32 * 0.28, 1e-9);
    EXPECT_NEAR(zu.height(), 34 * 0.55, 1e-9);
    EXPECT_NEAR(zu.center().x(), 280, 1e-9);
    EXPECT_EQ(zu.top(), 0);
    EXPECT_EQ(NotchInselView::position(QRect(0, 0, 1920, 1080), QSize(560, 90)), QPoint(680, 0));
    EXPECT_EQ(NotchInselView::position(QRect(1920, 0, 1280, 1024), QSize(560, 90)),
              QPoint(2280, 0));
}

TEST(Insel, ZeigenVersteckenZeigen) {
    NotchInselController c(einstellungen(), std::make_shared<FakeKompositor>());
    c.verstecke();
    EXPECT_EQ(c.fenster(), nullptr);

    c.zeige();
    NotchInselView* panel = c.fenster();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowOpacity(), 1.0); // no fade-in: the island springs open itself
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), NotchInselView::panelGroesse);
    EXPECT_LT(panel->bild(-1e9).offen, 0.01); // a new content starts closed

    const QStringList woerter{"eins",  "zwei",   "drei",     "vier",     "fünf",
                              "sechs", "sieben", "acht",     "neun",     "zehn",
                              "elf",   "zwölf",  "dreizehn", "vierzehn", "fünfzehn"};
    c.aktualisiere(woerter.join(' '));
    c.pegel(0.9);
    EXPECT_EQ(c.model().woerter().size(), 15);
    const auto bild = panel->bild(1e12);
    EXPECT_FALSE(bild.leer);
    ASSERT_EQ(bild.woerter.size(), 14); // the newest 14
    EXPECT_EQ(bild.woerter.front().text, QStringLiteral("zwei"));
    EXPECT_NEAR(bild.offen, 1, 1e-6);

    // Shown again 0.1 s into the fade: the same panel, empty, opaque, opening anew.
    QElapsedTimer seit;
    seit.start();
    c.verstecke();
    laufeBis(seit, 100);
    c.zeige();
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_EQ(panel->windowOpacity(), 1.0);
    EXPECT_TRUE(c.model().woerter().isEmpty());
    EXPECT_EQ(c.gen(), 2);
    laufeBis(seit, NotchInselController::ausblendMs + 150);
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_EQ(panel->windowOpacity(), 1.0);

    // Two hides: the panel is gone once a fade completes.
    c.verstecke();
    c.verstecke();
    ASSERT_TRUE(warteBis([&] { return c.fenster() == nullptr; }));
}

TEST(LiveAnzeigeFabrik, WaehltNachStil) {
    const auto komp = std::make_shared<FakeKompositor>();
    const Einstellungen e = einstellungen();
    EXPECT_NE(dynamic_cast<NotchInselController*>(LiveAnzeigeFabrik::baue("insel", e, komp).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<OrbPilleController*>(LiveAnzeigeFabrik::baue("orb", e, komp).get()),
              nullptr);
    for (const char* stil : {"pille", "", "Orb", "insel "})
        EXPECT_NE(dynamic_cast<LiveBoxController*>(LiveAnzeigeFabrik::baue(stil, e, komp).get()),
                  nullptr)
            << stil;
}
