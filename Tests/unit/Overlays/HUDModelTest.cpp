/*
 * Checks the state behind the HUD: its start values, the timed morph between 0 and 1, the
 * smoothing of the level, the appearance read from settings and the change signal. Times are
 * passed in by hand, so the morph curve can be checked at exact moments without waiting. Settings
 * live in a memory store, which keeps the cases apart from each other. The setters report through
 * geaendert, while morph and level change silently and have to be read for each frame.
 */
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(HUDModel, Anfangswerte) {
    HUDModel m;
    EXPECT_EQ(m.zustand(), AppZustand::idle);
    EXPECT_FALSE(m.gesperrt());
    EXPECT_FALSE(m.fehler().has_value());
    EXPECT_FALSE(m.erfolg().has_value());
    EXPECT_EQ(m.stil(), HUDStil::energie);
    EXPECT_EQ(m.palette(), HUDPalette(HexFarbe::farbe("#4FB4FF")));
    EXPECT_EQ(m.groesse(), 1.0);
    EXPECT_EQ(m.glaetter.aktuell(), 0.0f);
    // Both ends 0 and the start in the distant past: 0 at any time.
    for (double t : {-1e9, 0.0, 812.5, 1e9})
        EXPECT_EQ(m.morphWert(t), 0.0);
}

TEST(HUDModel, Morph) {
    HUDModel m;
    const double t0 = 1000;
    m.morphZu(1, t0);
    struct Punkt {
        double dt, wert;
    };
    // The morph takes 0.6 s along 3x² - 2x³, with x held between 0 and 1: after 0.12 s x is 0.2,
    // which gives 0.12 - 0.016 = 0.104. The last point goes back in time, as the value depends on
    // the time asked for and not on earlier calls.
    const Punkt punkte[] = {{-0.5, 0},  {0, 0},     {0.12, 0.104},  {0.3, 0.5},
                            {0.6, 1.0}, {5.0, 1.0}, {0.45, 0.84375}};
    for (const auto& p : punkte) {
        SCOPED_TRACE(p.dt);
        EXPECT_NEAR(m.morphWert(t0 + p.dt), p.wert, 1e-9);
    }
    // A time that is not a number gives a plain 0, so no NaN reaches the drawing.
    EXPECT_EQ(m.morphWert(std::nan("")), 0.0);

    // Interrupted half-way: continues from 0.5 down to 0 without a jump.
    m.morphZu(0, t0 + 0.3);
    EXPECT_NEAR(m.morphVon, 0.5, 1e-9);
    EXPECT_NEAR(m.morphWert(t0 + 0.3), 0.5, 1e-9);
    // The way back also takes the full 0.6 s though it covers half the distance: 0.3 s in, 0.5 has
    // halved to 0.25.
    EXPECT_NEAR(m.morphWert(t0 + 0.6), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(m.morphWert(t0 + 0.9), 0.0);

    // The clock-based form starts now.
    HUDModel jetzt;
    jetzt.morphZu(1);
    EXPECT_GT(jetzt.morphStart, 0);
    EXPECT_EQ(jetzt.morphVon, 0);
}

TEST(HUDModel, PegelGlaettung) {
    HUDModel m;
    struct Schritt {
        float ein, aus;
    };
    // A rising level moves half the way to the input, a falling one keeps 88 percent: 0.875 · 0.88
    // = 0.77. Inputs are first held to 0 to 1, so -0.3 acts as 0 and 2.0 as 1: (0.596288 + 1) / 2
    // = 0.798144.
    const Schritt schritte[] = {{1.0f, 0.5f},     {1.0f, 0.75f},   {1.0f, 0.875f},
                                {0.0f, 0.77f},    {0.0f, 0.6776f}, {-0.3f, 0.596288f},
                                {2.0f, 0.798144f}};
    for (const auto& s : schritte) {
        m.aktuellerPegel = m.glaetter.schiebe(s.ein);
        EXPECT_NEAR(m.aktuellerPegel, s.aus, 1e-5);
    }
}

TEST(HUDModel, LadeDarstellung) {
    struct Fall {
        const char* stil;
        const char* farbe;
        double groesse;
        HUDStil erwartetStil;
        const char* erwartetFarbe;
    };
    // Style names are matched with their case, so "Nebel" falls back to energie, while colours are
    // read in either case. An unreadable colour gives #4FB5FF, one step of green away from the
    // default #4FB4FF.
    const Fall faelle[] = {
        {"nebel", "#FF0000", 1.4, HUDStil::nebel, "#FF0000"},
        {"Nebel", "#00ff00", 0.2, HUDStil::energie, "#00FF00"},
        {"gibtsnicht", "kaputt", 1.0, HUDStil::energie, "#4FB5FF"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.stil);
        Einstellungen e(Speicher::imSpeicher());
        e.setze(Einst::hudStil, f.stil);
        e.setze(Einst::hudFarbe, f.farbe);
        e.setze(Einst::hudGroesse, f.groesse);
        HUDModel m;
        QSignalSpy spy(&m, &HUDModel::geaendert);
        m.ladeDarstellung(e);
        // One signal each for style, palette and size, even where the loaded value equals the
        // current one, as style and size do in the last case.
        EXPECT_EQ(spy.count(), 3);
        EXPECT_EQ(m.stil(), f.erwartetStil);
        EXPECT_EQ(HexFarbe::hex(m.palette().rand), f.erwartetFarbe);
        EXPECT_EQ(m.groesse(), f.groesse); // not clamped
    }
    HUDModel standard;
    standard.ladeDarstellung(Einstellungen(Speicher::imSpeicher()));
    EXPECT_EQ(standard.palette(), HUDPalette());
}

TEST(HUDModel, JedeVeroeffentlichteSchreibungMeldetEinmal) {
    HUDModel m;
    QSignalSpy spy(&m, &HUDModel::geaendert);
    m.setzeZustand(AppZustand::idle); // unchanged still notifies
    m.setzeText({});
    m.setzeGesperrt(true);
    m.setzeFehler(QStringLiteral("x"));
    m.setzeErfolg(std::nullopt);
    m.setzeStil(HUDStil::iris);
    m.setzePalette(HUDPalette());
    m.setzeGroesse(2);
    EXPECT_EQ(spy.count(), 8);
    // Neither the level nor the morph adds to the count of eight.
    m.aktuellerPegel = 0.5f;
    m.morphZu(1, 5);
    EXPECT_EQ(spy.count(), 8);
}
