/*
 * Draws a fan of rays and a prism from strokes and glow dots, worked out anew on each call from
 * the canvas's time and progress and the passed level. Both drawing functions lay a glow under the
 * centre first and then ask the geometry functions for their points, one ray or outline point at a
 * time. The prism's outline, entry and exit points are computed separately, so they fit together
 * only while their radius and angle formulas agree.
 */
#include "Vokami/Overlays/HUD/LichtStile.h"

#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

QPointF lichtMitte(QSizeF g) {
    return {g.width() * 0.5, g.height() * 0.5};
}

// The ring position that belongs to an angle.
QPointF ring(QSizeF g, double winkel) {
    return StilPfad::aufKreis(lichtMitte(g), winkel, HUDStilLeinwand::radius(g));
}

} // namespace

double LichtStile::reichweite(double L, double B) {
    return std::min(L + B * 0.25, 1.0) * 0.65 + 0.35;
}

LichtStile::Strahl LichtStile::strahl(const HUDStilLeinwand& v, QSizeF g, double level, int i) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double R = HUDStilLeinwand::radius(g);
    // Rays do not morph: the morph only widens the fan, from 135 degrees to a full turn.
    const double facher = v.progress * 3.9269908169872414 + 2.356194490192345;
    // i must stay within 0 to 16: just outside, the sine below turns negative and its fractional
    // power is NaN. i = 8 gives u = 0.5, the middle ray, which points straight up at t = 0.
    const double u = i / 16.0;
    const double alpha = 0.25 * v.t + (facher * (u - 0.5) + (-pi / 2));
    const double e = std::pow(std::sin(pi * u), 1.2);
    const double flackern = std::sin(3 * v.t + 2.1 * i) * 0.15 + 0.85;
    // The outermost rays have e = 0 and keep only R * 0.35, while the middle one can reach R *
    // 0.97; the flicker factor between 0.7 and 1 then shortens each ray.
    const double len = (R * 0.35 + reichweite(L, B) * (R * 0.62 * e)) * flackern;
    const QPointF c = lichtMitte(g);
    return {StilPfad::aufKreis(c, alpha, 9), StilPfad::aufKreis(c, alpha, len + 9), e};
}

void LichtStile::zeichneStrahlen(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                                 double breit, double hell) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double R = HUDStilLeinwand::radius(g);
    v.zentrumGlow(p, lichtMitte(g), R * 0.55, hell * (L * 0.45 + 0.35));
    for (int i = 0; i < strahlen; ++i) {
        const Strahl s = strahl(v, g, level, i);
        v.laneLinie(p, {s.von, s.bis}, g, hell, s.profil * 0.5 + 0.5, breit * 0.9);
        // Rays 4 to 12 pass this limit: ray 4 has a profile of about 0.66, ray 3 only 0.49.
        if (s.profil > 0.55) v.glowPunkt(p, s.bis, L * 1.2 + 1.3, s.profil, hell);
    }
    v.glowPunkt(p, lichtMitte(g), L + L + 2.6 + B * 0.6, 1, hell);
}

double LichtStile::dreieckRadius(double L, double B) {
    return L * 5 + 15 + B * 1.5;
}

QPointF LichtStile::dreieckPunkt(double t, QPointF c, double T, double s) {
    const double winkel[3] = {0.2 * t - pi / 2, 0.2 * t + 0.5235987755982987,
                              0.2 * t + 2.617993877991494};
    const double q = 3 * s;
    // At s = 1, q is 3; the cap keeps k at 2 with f = 1, which ends on corner 0 again instead of
    // reading past the three angles. s = 1/6 gives k = 0 and f = 0.5, the middle of the first
    // side.
    const int k = std::min(int(q), 2);
    const double f = q - k;
    const QPointF a = StilPfad::aufKreis(c, winkel[k], T);
    const QPointF b = StilPfad::aufKreis(c, winkel[(k + 1) % 3], T);
    return {a.x() + f * (b.x() - a.x()), a.y() + f * (b.y() - a.y())};
}

// The 36 steps put a sample on each corner (i = 0, 12 and 24), so none is cut off; i = 36 returns
// to the start.
QPointF LichtStile::umrissPunkt(const HUDStilLeinwand& v, QSizeF g, double level, int i) {
    const double T = dreieckRadius(HUDStilLeinwand::geformt(level), HUDStilLeinwand::atmen(v.t));
    const double s = i / 36.0;
    return v.morph(dreieckPunkt(v.t, lichtMitte(g), T, s), ring(g, 0.3 * v.t + 2 * pi * s));
}

// Repeats umrissPunkt() for i = 6, and austritt() does so for i = 30, which keeps both points on
// the outline during the morph. A change to the angles there is needed here too.
QPointF LichtStile::eintritt(const HUDStilLeinwand& v, QSizeF g, double level) {
    const double T = dreieckRadius(HUDStilLeinwand::geformt(level), HUDStilLeinwand::atmen(v.t));
    return v.morph(dreieckPunkt(v.t, lichtMitte(g), T, 1.0 / 6),
                   ring(g, 0.3 * v.t + 1.0471975511965976));
}

QPointF LichtStile::austritt(const HUDStilLeinwand& v, QSizeF g, double level) {
    const double T = dreieckRadius(HUDStilLeinwand::geformt(level), HUDStilLeinwand::atmen(v.t));
    return v.morph(dreieckPunkt(v.t, lichtMitte(g), T, 0.8333333333333334),
                   ring(g, 0.3 * v.t + 5.235987755982989));
}

LichtStile::Strahl LichtStile::prismaStrahl(const HUDStilLeinwand& v, QSizeF g, double level,
                                            int k) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double p = v.progress;
    const double len = L * 22 + 40 + B * 5 + k * 4;
    const double aWelle = 0.1 * v.t + (k - 2) * 0.16;
    const double aRing = 0.3 * v.t + (k / 5.0 + k / 5.0) * pi;
    // At progress 0 the rays fan out in steps of 0.16 around k = 2; at 1 they stand 72 degrees
    // apart, each starting at its own ring point.
    const double alpha = aWelle + p * (aRing - aWelle);
    const QPointF x = austritt(v, g, level);
    const QPointF r = ring(g, aRing);
    const QPointF start(x.x() + p * (r.x() - x.x()), x.y() + p * (r.y() - x.y()));
    return {start, {len * std::cos(alpha) + start.x(), len * std::sin(alpha) + start.y()}, 1};
}

void LichtStile::zeichnePrisma(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                               double breit, double hell) {
    const double L = HUDStilLeinwand::geformt(level);
    const double T = dreieckRadius(L, HUDStilLeinwand::atmen(v.t));
    v.zentrumGlow(p, lichtMitte(g), T * 2.2, hell * (L * 0.4 + 0.3));
    QList<QPointF> umriss;
    umriss.reserve(umrissPunkte);
    for (int i = 0; i < umrissPunkte; ++i)
        umriss.append(umrissPunkt(v, g, level, i));
    v.laneLinie(p, umriss, g, hell, 0.9, breit, true);
    const QPointF e = eintritt(v, g, level);
    v.laneLinie(p, {{-10, e.y() + 3 * std::sin(0.8 * v.t)}, e}, g, hell, (1 - v.progress) * 0.85,
                breit * 0.9);
    for (int k = 0; k < prismaStrahlen; ++k) {
        const Strahl s = prismaStrahl(v, g, level, k);
        v.laneLinie(p, {s.von, s.bis}, g, hell, v.progress * -0.15000000000000002 + 0.85,
                    breit * (k * -0.08 + 1));
        v.glowPunkt(p, s.bis, L * 1.2 + 1.4, 0.85, hell);
    }
}
