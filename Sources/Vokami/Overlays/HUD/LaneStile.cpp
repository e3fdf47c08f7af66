/*
 * Draws three looks that run along a lane and curl around the centre as a ring. For a point the
 * code works out one place on the lane and one on the ring, and the canvas's morph combines them;
 * the drawing functions then join such points with laneLinie and set dots with glowPunkt. A dot
 * sits on its line only because both come from the same formulas, so a change to one must reach
 * the other.
 */
#include "Vokami/Overlays/HUD/LaneStile.h"

#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

QPointF ringPunkt(QSizeF g, double winkel, double radius) {
    return StilPfad::aufKreis({g.width() * 0.5, g.height() * 0.5}, winkel, radius);
}

// The remainder of v divided by 1, with the sign of v.
double frac0(double v) {
    return std::fmod(v, 1.0);
}

// The beat's height at phase 0.5 as the peak dots use it, without calling schlag. If the bumps
// change, this has to follow, or the dots leave the trace.
constexpr double ekgSpitze = 0.9986382030777458;

} // namespace

// The sine makes two full waves over u from 0 to 1, so both ends share one angle and one radius on
// the ring and the thread closes there. The lane needs the envelope for its ends; the ring does
// without.
QPointF LaneStile::perlenPunkt(const HUDStilLeinwand& v, QSizeF g, double level, double u) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double R = HUDStilLeinwand::radius(g);
    const double A = L * 24 + (B * 3 + 8);
    const double aRing = L * 4 + 3;
    const double s = std::sin(2.2 * v.t + u * 4 * pi);
    const QPointF welle(g.width() * u, g.height() * 0.5 + HUDStilLeinwand::huelle(u) * A * s);
    return v.morph(welle, ringPunkt(g, 0.5 * v.t + 2 * pi * u, R + aRing * s));
}

void LaneStile::zeichnePerlen(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                              double breit, double hell) {
    QList<QPointF> faden;
    faden.reserve(perlenPunkte);
    for (int i = 0; i < perlenPunkte; ++i)
        faden.append(perlenPunkt(v, g, level, i / 90.0));
    v.laneLinie(p, faden, g, hell, 0.3, breit * 0.55);
    const double L = HUDStilLeinwand::geformt(level);
    for (int j = 0; j < perlen; ++j) {
        // Each bead pulses between 0.3 and 1, shifted by 1.7 per bead. Size shrinks fully with q,
        // opacity only from 1 to 0.685, so a small bead stays visible.
        const double q = std::sin(3 * v.t + 1.7 * j) * 0.35 + 0.65;
        v.glowPunkt(p, perlenPunkt(v, g, level, j / 22.0), (L * 1.8 + 1.5) * q, q * 0.45 + 0.55,
                    hell);
    }
}

// Sums bell curves over one beat. x is not wrapped round: a bump whose slope reached past 0 or 1
// would be cut there and leave a step in the trace.
double LaneStile::schlag(double x) {
    double summe = 0;
    for (const Bump& b : bumps) {
        const double d = (x + -b.mitte) / b.breite;
        // Six widths away a bump adds below 1e-15, no trace of a pixel: its exp is spared.
        if (d * d > 36) continue;
        summe += b.gewicht * std::exp(-(d * d));
    }
    return summe;
}

double LaneStile::ekgPhase(double t, double u, double versatz) {
    const double v = u * 2.5 - 0.55 * t - versatz;
    return v - std::floor(v);
}

namespace {

// What the points of both traces at one lane position share: computed once for the two.
struct EkgStelle {
    double u, L, R, huelle, cos, sin;

    EkgStelle(const HUDStilLeinwand& v, QSizeF g, double level, double u)
        : u(u)
        , L(HUDStilLeinwand::geformt(level))
        , R(HUDStilLeinwand::radius(g))
        , huelle(HUDStilLeinwand::huelle(u))
        , cos(std::cos(0.3 * v.t + 2 * pi * u))
        , sin(std::sin(0.3 * v.t + 2 * pi * u)) {}

    QPointF punkt(const HUDStilLeinwand& v, QSizeF g, double versatz) const {
        const double b = LaneStile::schlag(LaneStile::ekgPhase(v.t, u, versatz));
        // Subtracted because y grows downwards: a positive beat rises on the lane, and on the ring
        // it points outwards.
        const QPointF welle(g.width() * u, g.height() * 0.5 - huelle * (L * 34 + 10) * b);
        const double r = R + (L * 8 + 3) * b;
        return v.morph(welle, {g.width() * 0.5 + cos * r, g.height() * 0.5 + sin * r});
    }
};

} // namespace

QPointF LaneStile::ekgPunkt(const HUDStilLeinwand& v, QSizeF g, double level, double u,
                            double versatz) {
    return EkgStelle(v, g, level, u).punkt(v, g, versatz);
}

QList<double> LaneStile::ekgSpitzen(double t) {
    // Phase 0.5 where u·2.5 − σ = 0.5 + k.
    const double sigma = 0.55 * t;
    QList<double> u;
    // The first k is the smallest that gives u of at least 0. At t = 2 sigma is 1.1 and k starts
    // at -1: u is 0.24, then 0.64, and 1.04 ends the loop. Peaks lie 0.4 apart, so three at most
    // fit.
    for (double k = std::ceil(-0.5 - sigma); u.size() < 3; k += 1) {
        const double kandidat = (0.5 + sigma + k) / 2.5;
        if (kandidat > 1) break;
        // Rounding can put the first candidate just below 0.
        if (kandidat >= 0) u.append(kandidat);
    }
    return u;
}

void LaneStile::zeichneEkg(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                           double breit, double hell) {
    struct Spur {
        double versatz, deckkraft, breite;
    };
    // The fainter trace's offset of 0.05 in phase moves it 0.05 / 2.5 = 0.02 of the width to the
    // right.
    static constexpr Spur spuren[2] = {{0, 1.0, 1.0}, {0.05, 0.45, 0.65}};
    const auto& linien = v.linien(g, level, [&](HUDStilLeinwand::Linien& l) {
        l.resize(std::size(spuren));
        for (QList<QPointF>& punkte : l)
            punkte.reserve(ekgPunkte);
        for (int i = 0; i < ekgPunkte; ++i) {
            const EkgStelle stelle(v, g, level, i / 170.0);
            for (std::size_t k = 0; k < std::size(spuren); ++k)
                l[k].append(stelle.punkt(v, g, spuren[k].versatz));
        }
    });
    for (std::size_t k = 0; k < std::size(spuren); ++k)
        v.laneLinie(p, linien[k], g, hell, spuren[k].deckkraft, breit * spuren[k].breite);
    const double L = HUDStilLeinwand::geformt(level);
    const double R = HUDStilLeinwand::radius(g);
    // Repeats EkgStelle::punkt with the beat at its peak. ekgSpitzen knows no offset, so the dots
    // belong to the first trace.
    for (double u : ekgSpitzen(v.t)) {
        const QPointF welle(g.width() * u, g.height() * 0.5 - HUDStilLeinwand::huelle(u) *
                                                                  (L * 34 + 10) * ekgSpitze);
        const QPointF ring = ringPunkt(g, 0.3 * v.t + 2 * pi * u, R + (L * 8 + 3) * ekgSpitze);
        v.glowPunkt(p, v.morph(welle, ring), L * 1.6 + 1.8, 0.9, hell);
    }
}

// r is fixed for a drop and varies its speed, length and size; f is how far it has fallen. On the
// lane it falls from top to bottom, on the ring from R + 26 in to 6, with the tail farther out.
// The fade is 0 at both ends of the fall, which hides the jump when f returns from 1 to 0.
LaneStile::Tropfen LaneStile::kaskadeTropfen(const HUDStilLeinwand& v, QSizeF g, double level,
                                             int j) {
    const double L = HUDStilLeinwand::geformt(level);
    const double R = HUDStilLeinwand::radius(g);
    const double w = g.width(), h = g.height();
    const double s = 1.618 * j;
    const double r = frac0(s);
    const double f = frac0(s + (L * 0.9 + 0.7) * v.t * (r * 0.5 + 0.22));
    const double len = L * 12 + 12 + r * 6;
    const double x = w * (j * 0.88 / 23 + 0.06) + 5 * std::sin(1.2 * v.t + 7 * s);
    const double alpha = 0.15 * v.t + (s + 2 * pi * j / 24);
    const double rho = (R + 26) - (R + 20) * f;
    Tropfen d;
    d.schwanz = v.morph({x, h * f - len}, ringPunkt(g, alpha, rho + len));
    d.kopf = v.morph({x, h * f}, ringPunkt(g, alpha, rho));
    d.fade = std::sin(pi * f);
    d.radius = L + r * 0.9 + 1.3;
    return d;
}

void LaneStile::zeichneKaskade(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                               double breit, double hell) {
    for (int j = 0; j < tropfen; ++j) {
        const Tropfen d = kaskadeTropfen(v, g, level, j);
        v.laneLinie(p, {d.schwanz, d.kopf}, g, hell, d.fade * 0.8, breit * 0.8);
        v.glowPunkt(p, d.kopf, d.radius, d.fade, hell);
    }
}
