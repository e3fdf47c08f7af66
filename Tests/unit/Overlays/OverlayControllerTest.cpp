// The overlay controllers on the offscreen platform: generations, panel lifetimes, sizes
// and timers. The real window-system behaviour (focus, position, stacking) is tested
// under Xvfb.
#include "Fakes/FakeKompositor.h"
#include "Fakes/FakePlaner.h"
#include "Hilfen/Warten.h"
#include "Hilfen/WortDiffAusgabe.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Diff/DiffBoxController.h"
#include "Vokami/Overlays/Diff/DiffBoxView.h"
#include "Vokami/Overlays/HUD/HUDController.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/HUD/HUDView.h"
#include "Vokami/Overlays/Live/LiveAnzeigeFabrik.h"
#include "Vokami/Overlays/Live/LiveBoxController.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

auto kompositor() {
    return std::make_shared<FakeKompositor>(true);
}

bool sichtbarUndDeckend(const QWidget* w) {
    return w && w->isVisible() && w->windowOpacity() > 0.999;
}

} // namespace

TEST(HUDController, GroesseUndLage) {
    const QRect v = QGuiApplication::primaryScreen()->availableGeometry();
    struct Fall {
        double groesse;
        QSize fenster;
    };
    const Fall faelle[] = {{1.0, {360, 180}}, {1.4, {504, 252}}, {0.3, {180, 90}}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.groesse);
        HUDModel m;
        m.setzeGroesse(f.groesse);
        HUDController c(m, kompositor());
        c.zeige();
        ASSERT_NE(c.fenster(), nullptr);
        EXPECT_EQ(c.fenster()->size(), f.fenster);
        EXPECT_EQ(c.fenster()->pos(), OverlayFenster::position(v, f.fenster, 120));
        EXPECT_EQ(c.fenster()->pos().y() + f.fenster.height(), v.bottom() + 1 - 120);
    }
    // The placement rule itself, on a typical 1440×900 frame with a menu bar.
    EXPECT_EQ(OverlayFenster::position(QRect(0, 0, 1440, 880), {360, 180}, 120), QPoint(540, 580));
}

TEST(HUDController, SpaetesAusblendenVerstecktKeineNeuereAnzeige) {
    HUDModel m;
    HUDController c(m, kompositor());
    c.verstecke(); // before any show: nothing happens
    EXPECT_EQ(c.fenster(), nullptr);

    c.zeige();
    EXPECT_EQ(c.gen(), 1);
    ASSERT_TRUE(warteBis([&] { return sichtbarUndDeckend(c.fenster()); }));
    c.verstecke();
    ASSERT_TRUE(warteBis([&] { return c.fenster()->windowOpacity() < 0.9; }));
    c.zeige(); // during the fade-out
    EXPECT_EQ(c.gen(), 2);
    EXPECT_TRUE(warteBis([&] { return sichtbarUndDeckend(c.fenster()); }));
    // Well past the first fade's end, the window is still up.
    QDeadlineTimer spaeter(HUDController::ausblendMs + 200);
    warteBis([&] { return spaeter.hasExpired(); }, 2000);
    EXPECT_TRUE(sichtbarUndDeckend(c.fenster()));

    c.verstecke();
    c.verstecke(); // twice without a show: both fade-outs end hidden, harmlessly
    EXPECT_TRUE(warteBis([&] { return !c.fenster()->isVisible(); }));
}

TEST(HUDView, BildFolgtDemModell) {
    HUDModel m;
    HUDView v(m, kompositor());
    const double t = Zeit::jetzt();
    struct Fall {
        const char* name;
        std::function<void(HUDModel&)> setze;
        bool viz, erfolg, fehler, sperre;
    };
    const Fall faelle[] = {
        {"ruhend", [](HUDModel&) {}, false, false, false, false},
        {"aufnahme", [](HUDModel& x) { x.setzeZustand(AppZustand::aufnehmend); }, true, false,
         false, false},
        {"gesperrt", [](HUDModel& x) { x.setzeGesperrt(true); }, true, false, false, true},
        {"Fehler verdrängt das Schloss",
         [](HUDModel& x) { x.setzeFehler(QStringLiteral("kaputt")); }, true, false, true, false},
        {"Erfolg verdrängt den Fehler",
         [](HUDModel& x) { x.setzeErfolg(QStringLiteral("Nachteule")); }, true, true, false, false},
        {"Fehler ohne Visualisierung",
         [](HUDModel& x) {
             x.setzeErfolg(std::nullopt);
             x.setzeZustand(AppZustand::idle);
         },
         false, false, true, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.setze(m);
        const HUDBild b = v.bild(t + 100); // long after every transition
        EXPECT_EQ(b.vizAktiv, f.viz);
        EXPECT_EQ(b.erfolg.anteil > 0.5, f.erfolg);
        EXPECT_EQ(b.fehler.anteil > 0.5, f.fehler);
        EXPECT_EQ(b.sperre > 0.5, f.sperre);
    }
    EXPECT_EQ(v.bild(t + 100).fehler.text, "kaputt");
}

// A new recording takes the last result's achievement card away at once, so its level
// display shows; without a recording the card leaves with its spring.
TEST(HUDView, AufnahmeBeendetDenErfolgSofort) {
    for (const bool aufnahme : {true, false}) {
        SCOPED_TRACE(aufnahme ? "Aufnahme" : "ohne Aufnahme");
        HUDModel m;
        HUDView v(m, kompositor());
        m.setzeZustand(AppZustand::einfuegend);
        m.setzeErfolg(QStringLiteral("Jungfernfahrt"));
        // The card in place, as in the seconds a toast shows.
        ASSERT_TRUE(warteBis([&] { return v.bild(Zeit::jetzt()).erfolg.anteil > 0.98; }));
        // As the coordinator starts a recording, or ends the toast at its time.
        m.setzeErfolg(std::nullopt);
        m.setzeZustand(aufnahme ? AppZustand::aufnehmend : AppZustand::idle);
        const HUDBild b = v.bild(Zeit::jetzt());
        if (aufnahme) {
            EXPECT_EQ(b.erfolg.anteil, 0.0);
            EXPECT_TRUE(b.vizAktiv);
        } else {
            EXPECT_GT(b.erfolg.anteil, 0.5);
        }
    }
}

// The frame clock runs only while something moves on a shown window.
TEST(HUDView, TaktNurWennNoetig) {
    HUDModel m;
    HUDController c(m, kompositor());
    c.zeige();
    HUDView* v = c.fenster();
    ASSERT_TRUE(warteBis([&] { return v->isVisible(); }));
    EXPECT_TRUE(warteBis([&] { return !v->animiert(); }));
    m.setzeZustand(AppZustand::aufnehmend);
    EXPECT_TRUE(v->animiert());
    m.setzeZustand(AppZustand::idle);
    EXPECT_TRUE(warteBis([&] { return !v->animiert(); }, 60000));
    m.setzeZustand(AppZustand::transkribierend);
    c.verstecke();
    EXPECT_TRUE(warteBis([&] { return !v->isVisible(); }));
    EXPECT_FALSE(v->animiert());
}

// The default look moves at 60 frames a second, every other style at 30.
TEST(HUDView, BildrateFolgtDemStil) {
    HUDModel m;
    HUDView v(m, kompositor());
    EXPECT_EQ(v.bilderProSekunde(), 60);
    m.setzeStil(HUDStil::orbit);
    EXPECT_EQ(v.bilderProSekunde(), 30);
    m.setzeStil(HUDStil::energie);
    EXPECT_EQ(v.bilderProSekunde(), 60);
}

TEST(LiveAnzeigeFabrik, JedeAnzeigeIstNeuUndUnabhaengig) {
    Einstellungen e(Speicher::imSpeicher());
    for (const char* stil : {"pille", "", "Insel", "unbekannt"}) {
        SCOPED_TRACE(stil);
        auto a = LiveAnzeigeFabrik::baue(stil, e, kompositor());
        auto* pille = dynamic_cast<LiveBoxController*>(a.get());
        ASSERT_NE(pille, nullptr);
        EXPECT_EQ(pille->fenster(), nullptr);
        EXPECT_EQ(pille->gen(), 0);
    }
    auto a = LiveAnzeigeFabrik::baue("pille", e, kompositor());
    auto b = LiveAnzeigeFabrik::baue("pille", e, kompositor());
    a->aktualisiere("eins zwei");
    EXPECT_EQ(static_cast<LiveBoxController*>(a.get())->model().woerter().size(), 2);
    EXPECT_TRUE(static_cast<LiveBoxController*>(b.get())->model().woerter().isEmpty());
}

TEST(LiveBoxController, AnzeigenUndVerstecken) {
    Einstellungen e(Speicher::imSpeicher());
    e.setze(Einst::aiVerlaufAktiv, false);
    LiveBoxController c(e, kompositor());

    // Never shown: hiding only clears the flag; updates fill the model; levels do nothing.
    c.aktualisiere("vor dem Zeigen");
    c.pegel(0.8);
    c.verstecke();
    EXPECT_EQ(c.fenster(), nullptr);
    EXPECT_FALSE(c.model().aktiv());
    EXPECT_EQ(c.model().woerter().size(), 3);

    c.zeige();
    EXPECT_TRUE(c.model().woerter().isEmpty());
    EXPECT_TRUE(c.model().aktiv());
    LiveBoxView* panel = c.fenster();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->aiAktiv()); // read from the settings at the show
    EXPECT_TRUE(panel->auroraAktiv());
    EXPECT_EQ(panel->size(), LiveBoxView::panelGroesse);
    c.aktualisiere("hallo welt");
    c.zeige();
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_EQ(c.gen(), 2);
    EXPECT_TRUE(c.model().woerter().isEmpty());

    // A show during the fade-out keeps the panel.
    ASSERT_TRUE(warteBis([&] { return sichtbarUndDeckend(panel); }));
    c.verstecke();
    EXPECT_FALSE(c.model().aktiv());
    ASSERT_TRUE(warteBis([&] { return panel->windowOpacity() < 0.9; }));
    c.zeige();
    EXPECT_EQ(c.fenster(), panel);
    QDeadlineTimer spaeter(LiveBoxController::ausblendMs + 200);
    warteBis([&] { return spaeter.hasExpired(); }, 2000);
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_TRUE(sichtbarUndDeckend(panel));

    // A completed fade-out tears the panel down; the next show builds a new one.
    QPointer<LiveBoxView> alt(panel);
    c.verstecke();
    EXPECT_TRUE(warteBis([&] { return c.fenster() == nullptr && alt.isNull(); }));
    c.zeige();
    EXPECT_NE(c.fenster(), nullptr);
}

TEST(LiveBoxView, TaktNurWaehrendAktiv) {
    Einstellungen e(Speicher::imSpeicher());
    LiveBoxController c(e, kompositor());
    c.zeige();
    ASSERT_TRUE(warteBis([&] { return c.fenster() && c.fenster()->isVisible(); }));
    EXPECT_TRUE(c.fenster()->animiert());
    c.verstecke();
    EXPECT_TRUE(warteBis([&] { return c.fenster() == nullptr; }));
}

TEST(DiffBoxController, ZeitUndNeuesPanel) {
    FakePlaner planer;
    DiffBoxController c(planer, kompositor());
    c.verstecke(); // hidden: nothing to do
    EXPECT_EQ(c.fenster(), nullptr);

    const QList<WortDiff::Segment> s1{{"a", WortDiff::Art::entfernt},
                                      {"b", WortDiff::Art::eingefuegt}};
    const QList<WortDiff::Segment> s2{{"c", WortDiff::Art::gleich},
                                      {"d", WortDiff::Art::eingefuegt}};
    c.zeige(s1, 5);
    DiffBoxView* panel = c.fenster();
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->width(), 320);
    EXPECT_GE(panel->height(), 120);
    planer.vorspulen(1000);
    c.zeige(s2, 5); // reuses the panel with new content and a new time
    EXPECT_EQ(c.fenster(), panel);
    EXPECT_EQ(panel->segmente(), s2);
    planer.vorspulen(4500); // the first show's time is over, the second's is not
    EXPECT_EQ(c.fenster(), panel);
    planer.vorspulen(600);
    EXPECT_EQ(c.fenster(), nullptr);
    EXPECT_FALSE(c.ausblenderAusstehend());

    // Shown again while the old panel still fades: a fresh panel, the old one goes.
    QPointer<DiffBoxView> alt(panel);
    c.zeige(s1, 5);
    EXPECT_NE(c.fenster(), nullptr);
    EXPECT_TRUE(warteBis([&] { return alt.isNull(); }));
    EXPECT_TRUE(c.fenster()->isVisible());
}

TEST(DiffBoxController, KuerztLangeGleicheStrecken) {
    FakePlaner planer;
    DiffBoxController c(planer, kompositor());
    c.zeige(WortDiff::vergleiche("eins zwei drei vier fünf sechs sieben acht neun x",
                                 "eins zwei drei vier fünf sechs sieben acht neun y"),
            5);
    ASSERT_NE(c.fenster(), nullptr);
    EXPECT_EQ(c.fenster()->segmente().first().text, QStringLiteral("\u2026 sieben acht neun"));
}

// Without a compositor the windows are clipped to their opaque shape.
TEST(OverlayFenster, OhneKompositorGeclippt) {
    auto k = std::make_shared<FakeKompositor>(false);
    HUDModel m;
    HUDController c(m, k);
    c.zeige();
    EXPECT_TRUE(c.fenster()->solide());
    EXPECT_FALSE(c.fenster()->mask().isEmpty());
    EXPECT_LT(c.fenster()->mask().boundingRect().width(), c.fenster()->width());
    k->setze(true);
    c.zeige();
    EXPECT_FALSE(c.fenster()->solide());
    EXPECT_TRUE(c.fenster()->mask().isEmpty());
}
