/*
 * Draws three lines that morph with progress from waves across the canvas into rings around its
 * centre. male lays down a radial glow, then a wide blurred pass and a thin crisp one; both passes
 * go through zeichne, which asks punkt for each vertex. The methods are const and work from the
 * same fields, so the two passes trace identical lines as long as no field changes between them.
 */
#include "Vokami/Overlays/EnergyViz.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Verlauf.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using Farben::mitDeckkraft;

QPointF EnergyViz::punkt(QSizeF g, int i, int j) const {
    const double w = g.width(), h = g.height();
    const double m = h < w ? h : w;
    // level must not be negative: pow with a fractional exponent would give NaN and spoil the
    // wave's points.
    const double L = std::pow(level, 0.85);
    // At level 0 the amplitude breathes between 6 and 10, at level 1 between 64 and 68.
    const double A = 58 * L + 4 * (0.5 + 0.5 * std::sin(1.6 * t)) + 6;
    const double R = m * 0.5 - 14;
    const double cx = w * 0.5, cy = h * 0.5;
    const Lage& lage = lagen[i];
    const double rot = 0.5 * t * lage.dir;
    const double Ri = R - 4 * i;
    const double u = j / double(punkte - 1);
    const double xw = w * u;
    // The envelope is 0 at both ends and 1 in the middle, which pins the wave to the centre line
    // at the canvas edges.
    const double e = j == 0 ? 0.0 : std::pow(std::sin(std::numbers::pi * u), 1.4);
    const double yw =
        cy + e * (lage.mult * (A * std::sin(lage.ph + t * lage.speed + lage.freq * xw)));
    const double a = rot + 2 * std::numbers::pi * u;
    // The angle makes one full turn over the line and enters the wobble in whole multiples (5, 3,
    // 2), so the last point meets the first. The wobble adds at most 1.6 + 3.4 + 6 = 11, which
    // keeps the outermost ring 3 inside the shorter side.
    const double r = Ri + 1.6 * std::sin(0.4 * t + 5 * a) + 3.4 * std::sin(3 * a - 0.6 * t) +
                     6 * std::sin(0.9 * t + 2 * a + i);
    const double xr = cx + r * std::cos(a), yr = cy + r * std::sin(a);
    return {xw + progress * (xr - xw), yw + progress * (yr - yw)};
}

void EnergyViz::zeichne(QPainter& p, QSizeF g, double breit, double hell) const {
    const double w = g.width();
    const QLinearGradient verlauf =
        Verlauf::linear({0, 0}, {w, 0},
                        {mitDeckkraft(palette.rand, hell * 0.85), mitDeckkraft(palette.mitte, hell),
                         mitDeckkraft(palette.hell, hell), mitDeckkraft(palette.mitte, hell),
                         mitDeckkraft(palette.rand, hell * 0.85)});
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPainterPath pfad;
        pfad.setFillRule(Qt::WindingFill);
        pfad.moveTo(punkt(g, i, 0));
        for (int j = 1; j < punkte; ++j)
            pfad.lineTo(punkt(g, i, j));
        // Only a nearly finished ring has its ends together; closing earlier would draw a line
        // back across the canvas.
        if (progress > 0.98) pfad.closeSubpath();
        // Later lines are thinner: a width of 5 gives 5, 4.1 and 3.2.
        QPen stift(QBrush(verlauf), breit * (1 - 0.18 * i), Qt::SolidLine, Qt::RoundCap,
                   Qt::RoundJoin);
        stift.setMiterLimit(10);
        p.setPen(stift);
        p.drawPath(pfad);
    }
    p.restore();
}

void EnergyViz::male(QPainter& p, QSizeF g) const {
    const double w = g.width(), h = g.height();
    if (progress > 0.05) {
        const double R = (h < w ? h : w) * 0.5 - 14;
        // A canvas whose shorter side is 28 or less leaves no radius for the glow.
        if (R > 0) {
            const QPointF c(w * 0.5, h * 0.5);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(
                Verlauf::radial(c, R,
                                {mitDeckkraft(palette.glow1, progress * 0.42),
                                 mitDeckkraft(palette.glow2, progress * 0.16), Farben::klar()}));
            p.drawEllipse(c, R, R);
            p.restore();
        }
    }
    const double ppp = Ebene::pixelProPunkt(p);
    // Three times the blur radius, so the glow can fade out beyond the canvas instead of being cut
    // at its edge.
    const double rand = 30;
    Ebene glut(QRectF(-rand, -rand, w + 2 * rand, h + 2 * rand), ppp,
               Ebene::aufloesungFuerUnschaerfe(10, ppp));
    zeichne(glut.maler(), g, 5, 0.85);
    glut.weichzeichne(10);
    glut.setzeAuf(p);
    zeichne(p, g, 1.8, 1.0);
}
