// Geometry and timing of the HUD styles on the style canvas: the numbers each style is
// built from, checked at the points where they show (wave ends, ring radii, directions).
#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/Warten.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "Vokami/Overlays/HUD/KreisStile.h"
#include "Vokami/Overlays/HUD/LaneStile.h"
#include "Vokami/Overlays/HUD/LichtStile.h"
#include "Vokami/Overlays/HUD/OrganischeStile.h"
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

namespace {

using std::numbers::pi;
const QSizeF canvas(320, 150);
const QPointF mitte(160, 75);
const double R = 150 * 0.5 - 14;

HUDAltViz viz(HUDStil stil, double progress, double t = 812.4, double level = 0.55) {
    return HUDAltViz{stil, progress, level, t, HUDPalette(QColor(QStringLiteral("#4da6ff")))};
}

double abstand(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double winkel(QPointF von, QPointF nach) {
    return std::atan2(nach.y() - von.y(), nach.x() - von.x());
}

// Same direction up to whole turns.
void erwarteWinkel(double ist, double soll) {
    EXPECT_NEAR(std::remainder(ist - soll, 2 * pi), 0, 1e-9);
}

void erwartePunkt(QPointF ist, QPointF soll, double tol = 1e-9) {
    EXPECT_NEAR(ist.x(), soll.x(), tol);
    EXPECT_NEAR(ist.y(), soll.y(), tol);
}

QImage zeichne(const HUDAltViz& v, QSizeF g = canvas) {
    QImage bild(g.toSize(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    v.male(p, g);
    return bild;
}

// One pass of a style's drawing function alone.
QImage durchgang(const HUDAltViz& v, double breit, double hell) {
    QImage bild(canvas.toSize(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    HUDAltViz::zeichner(v.stil)(v, p, canvas, HUDAltViz::geklemmterPegel(v.level), breit, hell);
    return bild;
}

} // namespace

TEST(HUDStilCanvas, JederStilAusserEnergieZeichnet) {
    for (HUDStil stil : HUDStil::alle()) {
        SCOPED_TRACE(stil.rohwert().toStdString());
        EXPECT_EQ(HUDAltViz::zeichner(stil) == nullptr, stil == HUDStil::energie);
        const QImage bild = zeichne(viz(stil, 0.3));
        bool sichtbar = false;
        for (int y = 0; y < bild.height() && !sichtbar; ++y)
            for (int x = 0; x < bild.width() && !sichtbar; ++x)
                sichtbar = qAlpha(bild.pixel(x, y)) > 0;
        EXPECT_EQ(sichtbar, stil != HUDStil::energie);
    }
}

// A lane line shows as a stroke in the lane gradient with its opacity in the gradient's
// stops: crisp over what is there and in a glow layer's additive blend, where overlapping
// lines saturate, at full strength and faded, at the canvas's scale and at a glow layer's.
TEST(HUDStilCanvas, LaneLinieWieVerlaufMitDeckkraft) {
    struct Fall {
        QPainter::CompositionMode modus;
        double o;
        double massstab;
    };
    const Fall faelle[] = {
        {QPainter::CompositionMode_SourceOver, 1.0, 1.0},
        {QPainter::CompositionMode_SourceOver, 0.35, 1.0},
        {QPainter::CompositionMode_Plus, 1.0, 1.0},
        {QPainter::CompositionMode_Plus, 0.6, 1.0},
        {QPainter::CompositionMode_Plus, 0.6, 0.5},
    };
    constexpr double hell = 0.75, breite = 6;
    // Four lines over one another, so that the additive blend saturates where they cross.
    const QList<QList<QPointF>> linien = {{{10, 20}, {310, 130}},
                                          {{10, 130}, {310, 20}},
                                          {{20, 75}, {300, 75}},
                                          {{160, 10}, {160, 140}}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(int(f.modus)) + " o " + std::to_string(f.o) + " massstab " +
                     std::to_string(f.massstab));
        const HUDAltViz v = viz(HUDStil::kaskade, 0);
        const auto bild = [&](const std::function<void(QPainter&, const QList<QPointF>&)>& male) {
            QImage b((canvas * f.massstab).toSize(), QImage::Format_ARGB32_Premultiplied);
            b.fill(Qt::transparent);
            QPainter p(&b);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(f.massstab, f.massstab);
            p.setCompositionMode(f.modus);
            for (const QList<QPointF>& linie : linien)
                male(p, linie);
            return b;
        };
        const QImage ist = bild([&](QPainter& p, const QList<QPointF>& linie) {
            v.laneLinie(p, linie, canvas, hell, f.o, breite);
        });
        const QImage soll = bild([&](QPainter& p, const QList<QPointF>& linie) {
            QLinearGradient verlauf({0, 0}, {canvas.width(), 0});
            verlauf.setStops(v.laneStopps(hell, f.o));
            QPen stift = StilPfad::stift(QBrush(verlauf), breite);
            if (f.modus == QPainter::CompositionMode_Plus) stift.setJoinStyle(Qt::BevelJoin);
            p.setPen(stift);
            p.drawPath(StilPfad::linie(linie));
        });
        // The line's edge is antialiased by distance, the painter's by area: edge pixels
        // differ by a few percent. A wrong colour or opacity shows along the whole line.
        EXPECT_LE(PixelAbweichung::vormultipliziert(ist, soll), 20);
    }
}

// Glow dots and radial glows look as Qt's antialiased fills of the same discs would,
// drawn one after another: crisp and in a glow layer's additive blend, faded by the
// painter's opacity, at the canvas's scale and a glow layer's; straight into an image and,
// where the painter clips (as on a window), through a layer of their own. (Glow layers
// add; they never clip.)
TEST(HUDStilCanvas, GlowPunktUndKreisVerlaufWieQtsFuellungen) {
    struct Fall {
        QPainter::CompositionMode modus;
        double deckkraft;
        double massstab;
        bool beschnitten;
    };
    const Fall faelle[] = {
        {QPainter::CompositionMode_SourceOver, 1.0, 1.0, false},
        {QPainter::CompositionMode_SourceOver, 1.0, 1.0, true},
        {QPainter::CompositionMode_SourceOver, 0.5, 1.5, false},
        {QPainter::CompositionMode_SourceOver, 0.5, 1.5, true},
        {QPainter::CompositionMode_Plus, 1.0, 0.5, false},
        {QPainter::CompositionMode_Plus, 0.7, 1.0, false},
    };
    const HUDAltViz v = viz(HUDStil::nebel, 0);
    const QList<QColor> glut = {Farben::mitDeckkraft(v.palette.glow1, 0.5),
                                Farben::mitDeckkraft(v.palette.glow2, 0.2), Farben::klar()};
    // Overlapping dots and glows over a line, so every blend meets what is already there.
    const auto szene = [&](QPainter& p, const std::function<void(QPointF, double)>& punkt,
                           const std::function<void(QPointF, double)>& glow) {
        p.fillRect(QRectF(0, 60, 320, 30), QColor(200, 90, 40, 180));
        glow({100.3, 70.6}, 38);
        glow({130.5, 80.2}, 26);
        for (int i = 0; i < 12; ++i)
            punkt({40.7 + 21.3 * i, 75 + 30 * std::sin(i * 0.9)}, 1.1 + 0.6 * i);
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(int(f.modus)) + " o " + std::to_string(f.deckkraft) +
                     " massstab " + std::to_string(f.massstab) +
                     (f.beschnitten ? " beschnitten" : ""));
        const auto bild = [&](const std::function<void(QPointF, double, QPainter&)>& punkt,
                              const std::function<void(QPointF, double, QPainter&)>& glow) {
            QImage b((canvas * f.massstab).toSize(), QImage::Format_ARGB32_Premultiplied);
            b.fill(Qt::transparent);
            QPainter p(&b);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(f.massstab, f.massstab);
            if (f.beschnitten) p.setClipRect(QRectF(QPointF(-5, -5), canvas + QSizeF(10, 10)));
            p.setCompositionMode(f.modus);
            p.setOpacity(f.deckkraft);
            szene(
                p, [&](QPointF c, double r) { punkt(c, r, p); },
                [&](QPointF c, double r) { glow(c, r, p); });
            return b;
        };
        const QImage ist =
            bild([&](QPointF c, double r, QPainter& p) { v.glowPunkt(p, c, r, 0.8, 0.9); },
                 [&](QPointF c, double r, QPainter& p) { v.kreisVerlauf(p, c, r, glut); });
        const QImage soll = bild(
            [&](QPointF c, double r, QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Farben::mitDeckkraft(v.palette.mitte, 0.9 * 0.8 * 0.28));
                p.drawEllipse(c, 2.2 * r, 2.2 * r);
                p.setBrush(Farben::mitDeckkraft(v.palette.hell, 0.9 * 0.8));
                p.drawEllipse(c, r, r);
            },
            [&](QPointF c, double r, QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Verlauf::radial(c, r, glut));
                p.drawEllipse(c, r, r);
            });
        // The rims are antialiased by distance, Qt's by area: a few percent at the edge
        // pixels. A wrong colour, blend or opacity shows over a dot's whole area.
        EXPECT_LE(PixelAbweichung::vormultipliziert(ist, soll), 20);
        EXPECT_LE(PixelAbweichung::zwischen(ist, soll).pixel, ist.width() * ist.height() / 100);
    }
}

// A canvas drawn again at a later time shows that time's picture: nothing it keeps from the
// frame before may stay. The same picture under a clip that cuts nothing, as the window
// draws without a compositor (its dots then go through a layer of their own: where two
// overlap, a unit or two of rounding apart).
TEST(HUDStilCanvas, FolgebildOhneReste) {
    const auto male = [](const HUDAltViz& v, bool beschnitten) {
        QImage bild(canvas.toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        if (beschnitten) p.setClipRect(QRectF(QPointF(0, 0), canvas));
        v.male(p, canvas);
        return bild;
    };
    for (HUDStil stil : HUDStil::alle()) {
        if (stil == HUDStil::energie) continue;
        for (const double progress : {0.0, 1.0}) {
            SCOPED_TRACE(stil.rohwert().toStdString() + " " + std::to_string(progress));
            HUDAltViz v = viz(stil, progress);
            const QImage erstes = male(v, false);
            v.t = 812.4 + 1.0 / 30;
            const QImage folge = male(v, false);
            EXPECT_NE(folge, erstes);
            EXPECT_EQ(folge, male(viz(stil, progress, 812.4 + 1.0 / 30), false));
            EXPECT_LE(PixelAbweichung::vormultipliziert(folge, male(v, true)), 2);
        }
    }
}

TEST(HUDStilCanvas, PegelWirdGeklemmt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Fall {
        double level, wie;
    };
    for (const Fall f : {Fall{-0.3, 0}, Fall{nan, 0}, Fall{2.0, 1.4}}) {
        SCOPED_TRACE(f.level);
        for (HUDStil stil : {HUDStil::kaskade, HUDStil::iris, HUDStil::flamme})
            EXPECT_EQ(zeichne(viz(stil, 0.4, 812.4, f.level)),
                      zeichne(viz(stil, 0.4, 812.4, f.wie)));
    }
}

// Halfway through the morph every point lies halfway between its two shapes.
TEST(HUDStilCanvas, MorphHalbiert) {
    for (double u : {0.0, 0.3, 0.77}) {
        const QPointF w = LaneStile::perlenPunkt(viz(HUDStil::perlen, 0), canvas, 0.5, u);
        const QPointF q = LaneStile::perlenPunkt(viz(HUDStil::perlen, 1), canvas, 0.5, u);
        erwartePunkt(LaneStile::perlenPunkt(viz(HUDStil::perlen, 0.5), canvas, 0.5, u),
                     (w + q) / 2);
    }
}

TEST(LaneStile, Perlen) {
    const double t = 812.4;
    // Wave: from the left edge to the right edge through the centre line.
    erwartePunkt(LaneStile::perlenPunkt(viz(HUDStil::perlen, 0), canvas, 0.55, 0), {0, 75});
    erwartePunkt(LaneStile::perlenPunkt(viz(HUDStil::perlen, 0), canvas, 0.55, 1), {320, 75});
    // At level 0 the amplitude is B·3 + 8.
    const double B = HUDAltViz::atmen(t);
    const double s = std::sin(2.2 * t + 0.5 * 4 * pi);
    EXPECT_NEAR(LaneStile::perlenPunkt(viz(HUDStil::perlen, 0), canvas, 0, 0.5).y(),
                75 + (B * 3 + 8) * s, 1e-9);
    // Ring: closed, radius R ± (L·4 + 3), beads at ρ + 2π·j/22.
    const HUDAltViz ring = viz(HUDStil::perlen, 1);
    erwartePunkt(LaneStile::perlenPunkt(ring, canvas, 0.55, 0),
                 LaneStile::perlenPunkt(ring, canvas, 0.55, 1));
    const double wobbel = HUDAltViz::geformt(0.55) * 4 + 3;
    for (int j = 0; j < LaneStile::perlen; ++j) {
        const QPointF perle = LaneStile::perlenPunkt(ring, canvas, 0.55, j / 22.0);
        EXPECT_LE(std::abs(abstand(perle, mitte) - R), wobbel + 1e-9);
        erwarteWinkel(winkel(mitte, perle), 0.5 * t + 2 * pi * j / 22);
    }
}

TEST(LaneStile, EkgSchlag) {
    EXPECT_DOUBLE_EQ(LaneStile::schlag(0.5), 0.9986382030777458);
    EXPECT_NEAR(LaneStile::schlag(0.97), 0, 1e-5);
    for (double x = 0; x < 1; x += 0.01)
        EXPECT_LE(LaneStile::schlag(x), LaneStile::schlag(0.5));
    // The echo is the first trace 0.05 of a beat later: 0.02 of the width to the right.
    for (double u : {0.1, 0.45, 0.8})
        EXPECT_NEAR(LaneStile::schlag(LaneStile::ekgPhase(33.3, u, 0.05)),
                    LaneStile::schlag(LaneStile::ekgPhase(33.3, u - 0.02, 0)), 1e-12);
    // Peaks: where the first trace has phase 0.5, at most three, inside the canvas.
    for (double t : {0.0, 1.0, 812.4, 1000.05}) {
        const QList<double> spitzen = LaneStile::ekgSpitzen(t);
        EXPECT_GE(spitzen.size(), 2);
        EXPECT_LE(spitzen.size(), 3);
        for (double u : spitzen) {
            EXPECT_GE(u, 0);
            EXPECT_LE(u, 1);
            EXPECT_NEAR(LaneStile::ekgPhase(t, u, 0), 0.5, 1e-9);
        }
    }
}

TEST(LaneStile, EkgRing) {
    const HUDAltViz ring = viz(HUDStil::ekg, 1);
    const double aRing = HUDAltViz::geformt(0.55) * 8 + 3;
    for (int i = 0; i < LaneStile::ekgPunkte; ++i) {
        const double u = i / 170.0;
        const QPointF q = LaneStile::ekgPunkt(ring, canvas, 0.55, u, 0);
        EXPECT_NEAR(abstand(q, mitte),
                    R + aRing * LaneStile::schlag(LaneStile::ekgPhase(ring.t, u, 0)), 1e-9);
    }
}

TEST(LaneStile, Kaskade) {
    const double t = 812.4;
    // Drop 0: s = 0, r = 0, lane at 6 % of the width, falling (L·0.9 + 0.7)·0.22 heights/s.
    const auto d = LaneStile::kaskadeTropfen(viz(HUDStil::kaskade, 0, t, 0), canvas, 0, 0);
    const double f = std::fmod(0.7 * t * 0.22, 1.0);
    erwartePunkt(d.kopf, {320 * 0.06 + 5 * std::sin(1.2 * t), 150 * f});
    EXPECT_NEAR(d.kopf.y() - d.schwanz.y(), 12, 1e-9);
    EXPECT_NEAR(d.fade, std::sin(pi * f), 1e-12);
    // At the top of its fall a drop is invisible.
    const auto oben = LaneStile::kaskadeTropfen(viz(HUDStil::kaskade, 0, 0, 0), canvas, 0, 0);
    EXPECT_EQ(oben.fade, 0);
    // Ring: heads start 26 points outside the ring, tails len further out.
    const auto r = LaneStile::kaskadeTropfen(viz(HUDStil::kaskade, 1, 0, 0), canvas, 0, 0);
    EXPECT_NEAR(abstand(r.kopf, mitte), R + 26, 1e-9);
    EXPECT_NEAR(abstand(r.schwanz, mitte), R + 26 + 12, 1e-9);
}

TEST(KreisStile, Iris) {
    EXPECT_EQ(KreisStile::pupille(1, 0), 8);
    EXPECT_EQ(KreisStile::pupille(0.8, 0.7), 8);
    EXPECT_EQ(KreisStile::pupille(0, 0), 23);
    const double t = 812.4;
    const double P = KreisStile::pupille(HUDAltViz::geformt(0.55), HUDAltViz::atmen(t));
    for (int n = 0; n < KreisStile::fasern; ++n) {
        SCOPED_TRACE(n);
        const QList<QPointF> welle = KreisStile::faser(viz(HUDStil::iris, 0), canvas, 0.55, n);
        ASSERT_EQ(welle.size(), KreisStile::faserPunkte);
        EXPECT_NEAR(welle.front().x(), 320.0 * n / 9, 1e-9);
        EXPECT_NEAR(welle.back().x(), 320 * (n + 1.35) / 9, 1e-9);
        for (const QPointF& q : welle)
            EXPECT_TRUE(std::isfinite(q.y())); // fibre 8 runs past the right edge
        // Ring: an arc of 0.62/9 of a turn on the circle of radius R·0.28 + P.
        const QList<QPointF> ring = KreisStile::faser(viz(HUDStil::iris, 1), canvas, 0.55, n);
        for (const QPointF& q : ring)
            EXPECT_NEAR(abstand(q, mitte), R * 0.28 + P, 1e-9);
        const double a0 = 0.45 * t + 0.015 * P;
        erwarteWinkel(winkel(mitte, ring.front()), a0 + 2 * pi * n / 9);
        erwarteWinkel(winkel(mitte, ring.back()), a0 + 2 * pi * (n + 0.62) / 9);
    }
}

TEST(KreisStile, Galaxie) {
    const double t = 812.4;
    for (int arm = 0; arm < 2; ++arm) {
        const double alpha = 0.45 * t + (arm == 0 ? 0 : pi);
        // The first star of each arm: 4 points from the centre, flattened while recording.
        erwartePunkt(KreisStile::stern(viz(HUDStil::galaxie, 0), canvas, 0.55, arm, 0),
                     mitte + QPointF(1.4 * 4 * std::cos(alpha), 0.3 * 4 * std::sin(alpha)));
        erwartePunkt(KreisStile::stern(viz(HUDStil::galaxie, 1), canvas, 0.55, arm, 0),
                     mitte + QPointF(4 * std::cos(alpha), 4 * std::sin(alpha)));
    }
    // The last star: d = (L·0.35 + 0.6)·R·43/44 + 4, 1.7 turns minus one step further.
    const double L = HUDAltViz::geformt(0.55);
    const QPointF letzter = KreisStile::stern(viz(HUDStil::galaxie, 1), canvas, 0.55, 0, 43);
    EXPECT_NEAR(abstand(letzter, mitte), (L * 0.35 + 0.6) * (R * 43 / 44) + 4, 1e-9);
    erwarteWinkel(winkel(mitte, letzter), 0.45 * t + 43.0 / 44 * 3.4 * pi);
}

TEST(KreisStile, Orbit) {
    // Ring: circles of radius R·factor; wave: ellipses flattened to 0.3 and tilted.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const double a = R * KreisStile::bahnen[k].radiusFaktor;
        for (double theta : {0.0, 1.0, 2.5})
            EXPECT_NEAR(
                abstand(KreisStile::bahnPunkt(viz(HUDStil::orbit, 1), canvas, k, theta), mitte), a,
                1e-9);
        const double tau = KreisStile::bahnen[k].neigung;
        erwartePunkt(KreisStile::bahnPunkt(viz(HUDStil::orbit, 0), canvas, k, 0),
                     mitte + QPointF(a * std::cos(tau), a * std::sin(tau)));
        erwartePunkt(KreisStile::bahnPunkt(viz(HUDStil::orbit, 0), canvas, k, pi / 2),
                     mitte + QPointF(-std::sin(tau) * 0.3 * a, std::cos(tau) * 0.3 * a));
    }
    // Bodies move with the sign of their speed; the trail lies behind them.
    const HUDAltViz v = viz(HUDStil::orbit, 1);
    for (int k = 0; k < 3; ++k) {
        const double tempo = KreisStile::bahnen[k].tempo;
        EXPECT_GT(KreisStile::nachlauf(k, 3) * tempo, 0);
        EXPECT_EQ(KreisStile::nachlauf(k, 0), 0);
        const double vorher = KreisStile::koerperWinkel(viz(HUDStil::orbit, 1, 100), 0.55, k, 0);
        const double nachher =
            KreisStile::koerperWinkel(viz(HUDStil::orbit, 1, 100.01), 0.55, k, 0);
        EXPECT_GT((nachher - vorher) * tempo, 0);
        EXPECT_NEAR(KreisStile::koerperWinkel(v, 0.55, k, 1) -
                        KreisStile::koerperWinkel(v, 0.55, k, 0),
                    pi, 1e-12);
    }
    EXPECT_LT(KreisStile::nachlauf(1, 5), 0);
}

// galaxie strokes nothing and orbit strokes its orbits with a fixed width.
TEST(KreisStile, BreitOhneWirkung) {
    for (HUDStil stil : {HUDStil::galaxie, HUDStil::orbit}) {
        const HUDAltViz v = viz(stil, 0.3);
        EXPECT_EQ(durchgang(v, 1.7, 1.0), durchgang(v, 5.2, 1.0));
    }
    const HUDAltViz iris = viz(HUDStil::iris, 0.3);
    EXPECT_NE(durchgang(iris, 1.7, 1.0), durchgang(iris, 5.2, 1.0));
}

TEST(LichtStile, Strahlen) {
    const double t = 812.4;
    EXPECT_EQ(LichtStile::reichweite(0.9, 0.5), 1);
    const double reach = LichtStile::reichweite(HUDAltViz::geformt(0.55), HUDAltViz::atmen(t));
    for (double p : {0.0, 1.0}) {
        const HUDAltViz v = viz(HUDStil::strahlen, p, t);
        double laengster = 0;
        int laengsterI = -1;
        for (int i = 0; i < LichtStile::strahlen; ++i) {
            const auto s = LichtStile::strahl(v, canvas, 0.55, i);
            EXPECT_NEAR(abstand(s.von, mitte), 9, 1e-9);
            const double flackern = std::sin(3 * t + 2.1 * i) * 0.15 + 0.85;
            const double e = std::pow(std::sin(pi * i / 16), 1.2);
            EXPECT_NEAR(abstand(s.bis, s.von), (R * 0.35 + reach * R * 0.62 * e) * flackern, 1e-9);
            if (abstand(s.bis, s.von) / flackern > laengster) {
                laengster = abstand(s.bis, s.von) / flackern;
                laengsterI = i;
            }
            const double fan = p * 3.9269908169872414 + 2.356194490192345;
            erwarteWinkel(winkel(mitte, s.bis), 0.25 * t + fan * (i / 16.0 - 0.5) - pi / 2);
        }
        EXPECT_EQ(laengsterI, 8);
        EXPECT_NEAR(LichtStile::strahl(v, canvas, 0.55, 0).profil, 0, 1e-12);
    }
    // A full turn: the outermost rays point the same way.
    const HUDAltViz ring = viz(HUDStil::strahlen, 1, t);
    erwarteWinkel(winkel(mitte, LichtStile::strahl(ring, canvas, 0.55, 0).bis),
                  winkel(mitte, LichtStile::strahl(ring, canvas, 0.55, 16).bis));
}

TEST(LichtStile, Prisma) {
    const double t = 812.4, T = 20;
    const QPointF v0 =
        mitte + QPointF(T * std::cos(0.2 * t - pi / 2), T * std::sin(0.2 * t - pi / 2));
    const QPointF v1 =
        mitte + QPointF(T * std::cos(0.2 * t + pi / 6), T * std::sin(0.2 * t + pi / 6));
    const QPointF v2 =
        mitte + QPointF(T * std::cos(0.2 * t + 5 * pi / 6), T * std::sin(0.2 * t + 5 * pi / 6));
    erwartePunkt(LichtStile::dreieckPunkt(t, mitte, T, 0), v0);
    erwartePunkt(LichtStile::dreieckPunkt(t, mitte, T, 1), v0);
    erwartePunkt(LichtStile::dreieckPunkt(t, mitte, T, 1.0 / 3), v1);
    erwartePunkt(LichtStile::dreieckPunkt(t, mitte, T, 2.0 / 3), v2);
    erwartePunkt(LichtStile::dreieckPunkt(t, mitte, T, 1.0 / 6), (v0 + v1) / 2);
    EXPECT_EQ(LichtStile::dreieckRadius(0, 0), 15);
    // Ring: the outline is the circle of radius R, closed; the rays start at five evenly
    // spaced points of it.
    const HUDAltViz ring = viz(HUDStil::prisma, 1, t);
    for (int i = 0; i < LichtStile::umrissPunkte; ++i)
        EXPECT_NEAR(abstand(LichtStile::umrissPunkt(ring, canvas, 0.55, i), mitte), R, 1e-9);
    erwartePunkt(LichtStile::umrissPunkt(ring, canvas, 0.55, 0),
                 LichtStile::umrissPunkt(ring, canvas, 0.55, 36));
    for (int k = 0; k < LichtStile::prismaStrahlen; ++k) {
        const auto s = LichtStile::prismaStrahl(ring, canvas, 0.55, k);
        const double a = 0.3 * t + 2 * pi * k / 5;
        erwartePunkt(s.von, mitte + QPointF(R * std::cos(a), R * std::sin(a)));
        const double L = HUDAltViz::geformt(0.55);
        EXPECT_NEAR(abstand(s.von, s.bis), L * 22 + 40 + HUDAltViz::atmen(t) * 5 + k * 4, 1e-9);
    }
    // Wave: the rays leave the middle of the edge V₂V₀ in a narrow fan.
    const HUDAltViz welle = viz(HUDStil::prisma, 0, t);
    const double Tw = LichtStile::dreieckRadius(HUDAltViz::geformt(0.55), HUDAltViz::atmen(t));
    for (int k = 0; k < LichtStile::prismaStrahlen; ++k) {
        const auto s = LichtStile::prismaStrahl(welle, canvas, 0.55, k);
        erwartePunkt(s.von, LichtStile::dreieckPunkt(t, mitte, Tw, 5.0 / 6));
        erwarteWinkel(winkel(s.von, s.bis), 0.1 * t + (k - 2) * 0.16);
    }
}

TEST(OrganischeStile, Flamme) {
    const double t = 812.4;
    for (int k = 0; k < OrganischeStile::flammen; ++k) {
        SCOPED_TRACE(k);
        // Wave: roots on the centre line, every flame straight up.
        const auto z = OrganischeStile::zunge(viz(HUDStil::flamme, 0, t), canvas, 0.55, k);
        erwartePunkt(z.wurzel, {320 * (k + 0.5) / 8, 75});
        erwartePunkt(z.richtung, {0, -1});
        erwartePunkt(z.links.front(), z.wurzel);                        // the root is a point
        EXPECT_NEAR(abstand(z.links.back(), z.rechts.back()), 0, 1e-9); // and the tip
        EXPECT_EQ(z.links.size(), OrganischeStile::kantenPunkte);
        // Ring: roots on the circle of radius 0.75·R, flames pointing outwards.
        const auto r = OrganischeStile::zunge(viz(HUDStil::flamme, 1, t), canvas, 0.55, k);
        const double beta = 0.25 * t + 2 * pi * (k + 0.5) * 0.125;
        erwartePunkt(r.wurzel, mitte + QPointF(std::cos(beta), std::sin(beta)) * 0.75 * R);
        erwartePunkt(r.richtung, {std::cos(beta), std::sin(beta)});
    }
    // At p = 0.5 a root at β = π/2 has no direction: the flame collapses onto it.
    const double tKollaps = pi / 2; // 0.25·t + 3π/8 = π/2 for flame 1
    const auto z = OrganischeStile::zunge(viz(HUDStil::flamme, 0.5, tKollaps), canvas, 0.55, 1);
    erwartePunkt(z.richtung, {0, 0});
    for (qsizetype j = 0; j < z.links.size(); ++j) {
        erwartePunkt(z.links[j], z.wurzel);
        erwartePunkt(z.rechts[j], z.wurzel);
    }
}

TEST(OrganischeStile, Nebel) {
    const double t = 812.4;
    for (int i = 0; i < OrganischeStile::knoten; ++i) {
        const double g = 2.399 * i;
        const QPointF q = OrganischeStile::knotenPunkt(viz(HUDStil::nebel, 1, t), canvas, i);
        EXPECT_NEAR(abstand(q, mitte), R + 9 * std::sin(0.5 * t + g), 1e-9);
        erwarteWinkel(winkel(mitte, q), 0.16 * t + 2 * pi * i / 6);
        const QPointF w = OrganischeStile::knotenPunkt(viz(HUDStil::nebel, 0, t), canvas, i);
        EXPECT_NEAR(w.x(), 320.0 * i / 6, 1e-9);
    }
    // Node 0 sits on the left edge on the centre line (the envelope is 0 there).
    erwartePunkt(OrganischeStile::knotenPunkt(viz(HUDStil::nebel, 0, t), canvas, 0), {0, 75});
}

TEST(HUDVorschau, StilAusText) {
    EXPECT_EQ(HUDVorschau::stilAus(QStringLiteral("orbit")), HUDStil::orbit);
    EXPECT_EQ(HUDVorschau::stilAus(QStringLiteral("nebel")), HUDStil::nebel);
    for (const char* text : {"", "Orbit", "regenbogen"})
        EXPECT_EQ(HUDVorschau::stilAus(QString::fromUtf8(text)), HUDStil::energie) << text;
}

TEST(HUDVorschau, SimulierteWerte) {
    // sin(2.3·t) = −1 and 1; cos(0.6·t) = 1 and −1.
    EXPECT_NEAR(HUDVorschau::level(-pi / 2 / 2.3), 0.32, 1e-12);
    EXPECT_NEAR(HUDVorschau::level(pi / 2 / 2.3), 0.66, 1e-12);
    EXPECT_NEAR(HUDVorschau::progress(0), 0, 1e-12);
    EXPECT_NEAR(HUDVorschau::progress(pi / 0.6), 1, 1e-12);
    for (double t = 0; t < 20; t += 0.37) {
        EXPECT_GE(HUDVorschau::level(t), 0.32 - 1e-12);
        EXPECT_LE(HUDVorschau::level(t), 0.66 + 1e-12);
    }
}

// The preview draws the style over the whole preview area and scales it about the centre.
TEST(HUDVorschau, SkaliertUmDieMitte) {
    const QSize g(400, 130);
    const auto bild = [&](double groesse) {
        QImage b(g, QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::transparent);
        QPainter p(&b);
        HUDVorschau::male(p, QSizeF(g), HUDStil::galaxie, QColor(QStringLiteral("#ff8800")),
                          groesse, 3.0);
        return b;
    };
    // How far from the centre the drawing clearly shows along the middle row, inside the
    // plate's outline.
    const auto reichweite = [&](const QImage& b) {
        const QRgb platte = b.pixel(4, 65);
        int weitester = 0;
        for (int x = 4; x < g.width() - 4; ++x)
            if (std::abs(qAlpha(b.pixel(x, 65)) - qAlpha(platte)) > 40)
                weitester = std::max(weitester, std::abs(x - 200));
        return weitester;
    };
    const int normal = reichweite(bild(1.0));
    const int klein = reichweite(bild(0.5));
    EXPECT_GT(normal, 40) << klein;
    EXPECT_NEAR(klein, normal / 2.0, 4);
    QImage gross = bild(1.5);
    EXPECT_EQ(qAlpha(gross.pixel(0, 0)), 0); // clipped to the rounded rectangle
}

// Frames only while the preview shows in the window in front: a window behind another or
// hidden keeps its last frame.
TEST(HUDVorschau, AnimiertNurSichtbarImFensterVorn) {
    QWidget fenster;
    auto* v = new HUDVorschau(HUDStil::prisma, QColor(Qt::green), 1.0, &fenster);
    EXPECT_EQ(v->height(), HUDVorschau::hoehe);
    v->resize(400, HUDVorschau::hoehe);
    EXPECT_FALSE(v->animiert());
    fenster.show();
    fenster.activateWindow();
    EXPECT_TRUE(warteBis([&] { return v->animiert(); }));

    QWidget davor;
    davor.show();
    davor.activateWindow();
    EXPECT_TRUE(warteBis([&] { return !v->animiert(); }));
    fenster.activateWindow();
    EXPECT_TRUE(warteBis([&] { return v->animiert(); }));

    v->hide();
    EXPECT_FALSE(v->animiert());
    v->show();
    EXPECT_TRUE(v->animiert());
    fenster.hide();
    EXPECT_FALSE(v->animiert());
}

// Every style's preview moves at 15 frames a second or more, also after a change of style.
TEST(HUDVorschau, BildrateJeStil) {
    HUDVorschau v(HUDStil::energie, QColor(Qt::green), 1.0);
    for (HUDStil stil : HUDStil::alle()) {
        v.setzeStil(stil);
        EXPECT_LE(v.bildIntervall(), 1000 / 15) << stil.rohwert().toStdString();
        EXPECT_GT(v.bildIntervall(), 0) << stil.rohwert().toStdString();
    }
}

// On a page taller than its window the preview rests while it is scrolled out of view and
// moves again once scrolled back.
TEST(HUDVorschau, RuhtAusserSicht) {
    QScrollArea fenster;
    auto* seite = new QWidget;
    auto* v = new HUDVorschau(HUDStil::prisma, QColor(Qt::green), 1.0, seite);
    v->setGeometry(0, 0, 300, HUDVorschau::hoehe);
    seite->resize(300, 3000);
    fenster.setWidget(seite);
    fenster.resize(340, 400);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(warteBis([&] { return v->animiert(); }));
    fenster.verticalScrollBar()->setValue(fenster.verticalScrollBar()->maximum());
    EXPECT_TRUE(warteBis([&] { return !v->animiert(); }));
    fenster.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(warteBis([&] { return v->animiert(); }));
}

// Over a morph the energy style's glow is drawn once and from then on only shown at the
// morph's strength; every frame shows the pixels of a frame drawn with nothing kept.
TEST(HUDVorschau, GlutEinmalUeberDenMorph) {
    const QSize g(400, HUDVorschau::hoehe);
    const QColor farbe(QStringLiteral("#4da6ff"));
    struct Fall {
        const char* name;
        double groesse;
        QColor grund;
    };
    const Fall faelle[] = {
        {"klarer Grund", 1.0, Qt::transparent},
        {"auf Glas, vergrößert", 1.4,
         GlasFlaeche::deckend(GlasFlaeche::Material::unterFenster, true)},
    };
    const auto bild = [&](const Fall& f, double t, HUDVorschau::Zwischenbilder& zwischen) {
        QImage b(g, QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::transparent);
        QPainter p(&b);
        HUDVorschau::male(p, QSizeF(g), HUDStil::energie, farbe, f.groesse, t, zwischen, f.grund);
        return b;
    };
    // The morph rises from 0.1 (cos(0.6·t) = 0.8) to 1 (cos(0.6·t) = −1).
    const double von = std::acos(0.8) / 0.6, bis = pi / 0.6;
    ASSERT_NEAR(HUDVorschau::progress(von), 0.1, 1e-9);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        HUDVorschau::Zwischenbilder zwischen;
        int bilder = 0;
        for (double t = von; t <= bis; t += 0.3, ++bilder) {
            SCOPED_TRACE("t " + std::to_string(t) + ", Fortschritt " +
                         std::to_string(HUDVorschau::progress(t)));
            const QImage behalten = bild(f, t, zwischen);
            HUDVorschau::Zwischenbilder keine;
            const QImage frisch = bild(f, t, keine);
            EXPECT_EQ(behalten, frisch)
                << "größte Abweichung " << PixelAbweichung::vormultipliziert(behalten, frisch);
            EXPECT_EQ(zwischen.glut.erneuerungen(), 1);
        }
        EXPECT_GE(bilder, 12);
        EXPECT_GT(HUDVorschau::progress(von + 0.3 * (bilder - 1)), 0.98);
    }
}

// On the window's glass surface, directly or through plain widgets, the preview paints the
// surface's colour itself around its plate and is opaque; elsewhere it stays see-through.
TEST(HUDVorschau, DeckendAufGlas) {
    struct Fall {
        const char* name;
        std::optional<GlasFlaeche::Material> material;
        bool aktiv;
        int zwischenWidgets;
    };
    const Fall faelle[] = {
        {"direkt auf Glas", GlasFlaeche::Material::unterFenster, true, 0},
        {"durch einfache Widgets auf Glas", GlasFlaeche::Material::fensterHintergrund, false, 2},
        {"ohne Glas", std::nullopt, true, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<QWidget> fenster;
        if (f.material)
            fenster = std::make_unique<GlasFlaeche>(*f.material, f.aktiv);
        else
            fenster = std::make_unique<QWidget>();
        fenster->resize(440, 180);
        QWidget* eltern = fenster.get();
        for (int i = 0; i < f.zwischenWidgets; ++i) {
            eltern = new QWidget(eltern);
            eltern->setGeometry(4, 4, 430, 170);
        }
        auto* v = new HUDVorschau(HUDStil::energie, QColor(Qt::green), 1.0, eltern);
        v->setGeometry(6, 6, 400, HUDVorschau::hoehe);
        fenster->show();
        ASSERT_TRUE(v->isVisible());
        EXPECT_EQ(v->testAttribute(Qt::WA_OpaquePaintEvent), f.material.has_value());

        const QImage bild = v->grab().toImage();
        ASSERT_EQ(bild.size(), v->size());
        const int r = bild.width() - 1, u = bild.height() - 1;
        for (const QPoint ecke : {QPoint(0, 0), QPoint(r, 0), QPoint(0, u), QPoint(r, u)}) {
            SCOPED_TRACE(std::to_string(ecke.x()) + ", " + std::to_string(ecke.y()));
            if (f.material)
                EXPECT_EQ(QColor::fromRgba(bild.pixel(ecke)).name(QColor::HexArgb),
                          GlasFlaeche::deckend(*f.material, f.aktiv).name(QColor::HexArgb));
            else
                EXPECT_EQ(qAlpha(bild.pixel(ecke)), 0);
        }
        // Inside the plate the drawing shows, not the surface.
        EXPECT_NE(bild.pixel(200, 65), bild.pixel(0, 0));
    }
}

// While the preview animates on glass, each tick shows a frame drawn ahead: every frame the
// window shows after a change of style, colour or size is the painter's picture for the new
// values, also when the tick comes before the update the change asked for.
TEST(HUDVorschau, JederTaktZeigtDieWerteDesAugenblicks) {
    constexpr double zeit = 2.5;
    qputenv("VOKAMI_VORSCHAU_ZEIT", QByteArray::number(zeit));
    GlasFlaeche fenster(GlasFlaeche::Material::unterFenster, true);
    auto* v = new HUDVorschau(HUDStil::perlen, QColor(QStringLiteral("#4da6ff")), 1.0, &fenster);
    qunsetenv("VOKAMI_VORSCHAU_ZEIT");
    v->setGeometry(6, 6, 400, HUDVorschau::hoehe);
    fenster.resize(412, HUDVorschau::hoehe + 12);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(warteBis([&] { return v->animiert(); }));

    struct Zaehler : QObject {
        int bilder = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++bilder;
            return false;
        }
    } zaehler;
    v->installEventFilter(&zaehler);
    const auto gezeigt = [&] {
        const QPaintDevice* geraet = fenster.backingStore()->paintDevice();
        EXPECT_EQ(geraet->devType(), QInternal::Image);
        return static_cast<const QImage*>(geraet)
            ->copy(QRect(v->pos(), v->size()))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto soll = [&] {
        QImage b(v->size(), QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::transparent);
        QPainter p(&b);
        HUDVorschau::Zwischenbilder zwischen;
        HUDVorschau::male(p, QSizeF(v->size()), v->stil(), v->farbe(), v->groesse(), zeit, zwischen,
                          v->grund());
        return b;
    };
    const std::pair<const char*, std::function<void()>> aenderungen[] = {
        {"Stil", [&] { v->setzeStil(HUDStil::galaxie); }},
        {"Farbe", [&] { v->setzeFarbe(QColor(QStringLiteral("#ff5a36"))); }},
        {"Größe", [&] { v->setzeGroesse(1.4); }},
    };
    for (const auto& [name, aendere] : aenderungen) {
        SCOPED_TRACE(name);
        const QImage vorher = gezeigt();
        aendere();
        // The tick first: the change's own update is not there yet.
        QCoreApplication::removePostedEvents(&fenster, QEvent::UpdateRequest);
        const QImage erwartet = soll();
        ASSERT_NE(erwartet, vorher);
        const int ab = zaehler.bilder;
        int gesehen = 0;
        ASSERT_TRUE(warteBis(
            [&] {
                if (zaehler.bilder == ab) return false;
                // Each frame painted since the change, as the window holds it.
                EXPECT_EQ(gezeigt(), erwartet) << "Bild " << zaehler.bilder - ab;
                return ++gesehen >= 4 && zaehler.bilder - ab >= 4;
            },
            3000));
    }
}

// On an opaque ground every look is drawn straight onto the plate and the plate's
// rounded corners are put back over it: the frame is the one the clipped layer gives over the
// same ground, up to the rounding of the blends (a unit for each pass or disc that meets).
// Only the anti-aliased edge of a corner, where a drawing scaled up reaches it, shows the
// plate's edge without the drawing.
TEST(HUDVorschau, AufDeckendemGrundWieDurchDieEbene) {
    const QSize g(400, HUDVorschau::hoehe);
    const QColor farbe(QStringLiteral("#4da6ff"));
    const QColor grund = GlasFlaeche::deckend(GlasFlaeche::Material::unterFenster, true);
    const int r = int(HUDVorschau::eckRadius);
    const QRect ecken[] = {{0, 0, r, r},
                           {g.width() - r, 0, r, r},
                           {0, g.height() - r, r, r},
                           {g.width() - r, g.height() - r, r, r}};
    const auto ohneEcken = [&](QImage b) {
        QPainter p(&b);
        for (const QRect& e : ecken)
            p.fillRect(e, Qt::magenta);
        return b;
    };
    for (const HUDStil stil : HUDStil::alle()) {
        for (const double groesse : {1.0, 1.6}) {
            for (const double t : {0.4, 3.1, 5.2, 7.9}) {
                SCOPED_TRACE(testing::Message() << stil.rohwert().toStdString() << " groesse "
                                                << groesse << " t " << t);
                QImage direkt(g, QImage::Format_ARGB32_Premultiplied);
                direkt.fill(Qt::transparent);
                {
                    QPainter p(&direkt);
                    HUDVorschau::Zwischenbilder zwischen;
                    HUDVorschau::male(p, QSizeF(g), stil, farbe, groesse, t, zwischen, grund);
                }
                QImage ebene(g, QImage::Format_ARGB32_Premultiplied);
                ebene.fill(grund);
                {
                    QPainter p(&ebene);
                    HUDVorschau::male(p, QSizeF(g), stil, farbe, groesse, t);
                }
                EXPECT_LE(PixelAbweichung::vormultipliziert(ohneEcken(direkt), ohneEcken(ebene)),
                          4);
                // Outside the plate the ground, whatever the drawing did there.
                for (const QPoint aussen : {QPoint(0, 0), QPoint(g.width() - 1, g.height() - 1)})
                    EXPECT_EQ(direkt.pixel(aussen), grund.rgba());
            }
        }
    }
}
