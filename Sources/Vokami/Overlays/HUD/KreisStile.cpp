/*
 * Draws three looks as glows, lines and dots laid over one another around the canvas centre.
 * Nothing is kept between frames: faser, stern, bahnPunkt and koerperWinkel work out the geometry
 * from the canvas's time and progress, and the canvas paints it. The functions that take a level
 * shape it themselves with geformt, so callers pass it raw. As progress goes from 0 to 1, the flat
 * shapes turn round.
 */
#include "Vokami/Overlays/HUD/KreisStile.h"

#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

QPointF mitte(QSizeF g) {
    return {g.width() * 0.5, g.height() * 0.5};
}

} // namespace

// Expects the shaped level, not the raw one. The sum is capped at 1, so the result never falls
// below 8. L = 0.5 and B = 0.5 give 0.65, hence 0.35 · 15 + 8 = 13.25.
double KreisStile::pupille(double L, double B) {
    return (1 - std::min(L + 0.3 * B, 1.0)) * 15 + 8;
}

QList<QPointF> KreisStile::faser(const HUDStilLeinwand& v, QSizeF g, double level, int n) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double R = HUDStilLeinwand::radius(g);
    const double P = pupille(L, B);
    // How many ninths of the lane a fibre spans: 1.35 in the wave, so neighbours overlap, and 0.62
    // in the ring, which leaves gaps between the arcs. At progress 0 the last fibre ends at u =
    // (1.35 + 8) / 9, about 1.04.
    const double spreiz = v.progress * -0.73 + 1.35;
    // Comes to 0.28 R + P, so the arcs close in as the pupil shrinks.
    const double rRing = R + (P + R * -0.72);
    const double a0 = 0.45 * v.t + 0.015 * P;
    // Even and odd fibres swing to opposite sides; the sine, shifted by n, keeps them from moving
    // in step.
    const double amplitude = (n % 2 == 0 ? 1 : -1) * (2 * B + 8) + 2 * std::sin(1.2 * v.t + n);
    QList<QPointF> punkte;
    punkte.reserve(faserPunkte);
    for (int j = 0; j < faserPunkte; ++j) {
        const double s = j / 16.0;
        const double u = (spreiz * s + n) / 9;
        // The last fibre runs past the right edge, where the envelope has no real value:
        // it stays flat there.
        const double e = HUDStilLeinwand::huelle(std::min(u, 1.0));
        const QPointF welle(g.width() * u, g.height() * 0.5 + e * (amplitude * (1.1 * s + 0.3)));
        punkte.append(v.morph(welle, StilPfad::aufKreis(mitte(g), a0 + 2 * pi * u, rRing)));
    }
    return punkte;
}

void KreisStile::zeichneIris(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                             double breit, double hell) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double P = pupille(L, B);
    v.zentrumGlow(p, mitte(g), P + 14, hell * (L * 0.5 + 0.3));
    for (int n = 0; n < fasern; ++n) {
        const QList<QPointF> punkte = faser(v, g, level, n);
        v.laneLinie(p, punkte, g, hell, 0.85, breit * 1.5);
        v.glowPunkt(p, punkte.back(), L + 1.4, 0.8, hell);
    }
    v.glowPunkt(p, mitte(g), L + L + 2, 0.3 * B + 0.5, hell);
}

// u sets both distance and angle: the spiral makes 1.7 turns per full u, and the second arm starts
// half a turn on. The added 4 keeps the innermost stars off the centre before the stretch. sx and
// sy go from 1.4 and 0.3, a wide flat galaxy, to 1 and 1, a round one.
QPointF KreisStile::stern(const HUDStilLeinwand& v, QSizeF g, double level, int arm, int i) {
    const double L = HUDStilLeinwand::geformt(level);
    const double R = HUDStilLeinwand::radius(g);
    const double sx = v.progress * -0.3999999999999999 + 1.4;
    const double sy = v.progress * 0.7 + 0.3;
    const double versatz = arm == 0 ? 0 : pi;
    const double u = i / 44.0;
    const double d = (L * 0.35 + 0.6) * (R * u) + 4;
    const double alpha = 0.45 * v.t + (versatz + u * 3.4 * pi);
    const QPointF c = mitte(g);
    return {c.x() + sx * (d * std::cos(alpha)), c.y() + sy * (d * std::sin(alpha))};
}

void KreisStile::zeichneGalaxie(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                                double, double hell) {
    const double L = HUDStilLeinwand::geformt(level);
    const double R = HUDStilLeinwand::radius(g);
    v.zentrumGlow(p, mitte(g), R * 0.55, hell * (L * 0.4 + 0.4));
    for (int arm = 0; arm < 2; ++arm) {
        const double versatz = arm == 0 ? 0 : pi;
        for (int i = 0; i < sterneProArm; ++i) {
            const double u = i / 44.0;
            const double r = L * 0.9 + (u * -0.55 + 1) * 2.1;
            // Swings between 0.2 and 1. The arms' half-turn offset makes star i of one arm
            // brightest when its partner in the other is dimmest.
            const double funkeln = std::sin(versatz + (4 * v.t + 20 * u)) * 0.4 + 0.6;
            const double a = ((u * -0.5 + 1) * 0.65 + 0.35) * funkeln;
            v.glowPunkt(p, stern(v, g, level, arm, i), r, a, hell);
        }
    }
    v.glowPunkt(p, mitte(g), L * 2.2 + 3, 1, hell);
}

// Flattens the circle first and turns it afterwards, so the ellipse keeps its shape at any tilt.
// Towards the ring sy rises to 1 and the tilt falls to 0.4 of its value. k must be 0 to 2, as the
// table is not checked.
QPointF KreisStile::bahnPunkt(const HUDStilLeinwand& v, QSizeF g, int k, double theta) {
    const double R = HUDStilLeinwand::radius(g);
    const double sy = v.progress * 0.7 + 0.3;
    const double neigungsFaktor = v.progress * -0.6 + 1;
    const double a = R * bahnen[k].radiusFaktor;
    const double tau = neigungsFaktor * bahnen[k].neigung;
    const double ct = std::cos(tau), st = std::sin(tau);
    const double x = a * std::cos(theta), y = sy * (a * std::sin(theta));
    const QPointF c = mitte(g);
    return {c.x() + ct * x - st * y, c.y() + st * x + ct * y};
}

// The two bodies of an orbit stand half a turn apart. At L = 1 the time term is 2.2 times that at
// L = 0.
double KreisStile::koerperWinkel(const HUDStilLeinwand& v, double level, int k, int b) {
    const double L = HUDStilLeinwand::geformt(level);
    const double phi0 = bahnen[k].phase + (L * 1.2 + 1) * (v.t * bahnen[k].tempo);
    return b == 0 ? phi0 : phi0 + pi;
}

// The caller subtracts this from the body's angle. Orbit 1 runs backwards, so its lag is negative
// and the subtraction puts the dots at larger angles, where the body came from.
double KreisStile::nachlauf(int k, int m) {
    const double lag = m * 0.085;
    return bahnen[k].tempo < 0 ? -lag : lag;
}

void KreisStile::zeichneOrbit(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level, double,
                              double hell) {
    const double L = HUDStilLeinwand::geformt(level);
    const double R = HUDStilLeinwand::radius(g);
    v.zentrumGlow(p, mitte(g), R * 0.5, hell * (L * 0.45 + 0.35));
    v.glowPunkt(p, mitte(g), L + L + 2.6, 1, hell);
    for (int k = 0; k < 3; ++k) {
        QList<QPointF> punkte;
        punkte.reserve(bahnPunkte);
        // 73 points over 72 steps: the last falls on the first and closes the orbit.
        for (int j = 0; j < bahnPunkte; ++j)
            punkte.append(bahnPunkt(v, g, k, 2 * pi * j / 72));
        // The orbit lines keep their width in every pass.
        v.laneLinie(p, punkte, g, hell, 0.2, 0.7);
        for (int b = 0; b < 2; ++b) {
            const double phi = koerperWinkel(v, level, k, b);
            // Runs from the faint end of the trail to the body, so the body is painted over its
            // own trail. Opacity falls from 0.43 at m = 1 to about 0.016 at m = 11.
            for (int m = spur - 1; m >= 0; --m) {
                const QPointF punkt = bahnPunkt(v, g, k, phi - nachlauf(k, m));
                if (m > 0)
                    v.glowPunkt(p, punkt, 1.1, std::pow(0.72, m) * 0.6, hell);
                else
                    v.glowPunkt(p, punkt, L * 1.2 + 1.9, 1, hell);
            }
        }
    }
}
