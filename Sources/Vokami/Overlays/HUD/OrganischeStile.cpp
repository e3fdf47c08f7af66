/*
 * Draws flames and clouds of light, with shapes that follow from time, progress and level alone.
 * For the flames, basisPunkt() supplies both the base line and the roots, so the tongues stay
 * attached to it; zunge() then builds the two edges that zeichneFlamme() joins into one outline.
 * For the clouds, knotenPunkt() gives six positions, which zeichneNebel() computes once and uses
 * for the faint connecting line, the clouds and their bright cores.
 */
#include "Vokami/Overlays/HUD/OrganischeStile.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

using Farben::mitDeckkraft;

namespace {

using std::numbers::pi;

// Three quarters of the canvas radius, because the flames point outwards from this ring and need
// the space beyond it.
double ringRadius(QSizeF g) {
    const double R = HUDStilLeinwand::radius(g);
    return R - R * 0.25;
}

} // namespace

QPointF OrganischeStile::basisPunkt(const HUDStilLeinwand& v, QSizeF g, double u) {
    const QPointF c(g.width() * 0.5, g.height() * 0.5);
    return v.morph({g.width() * u, c.y()},
                   StilPfad::aufKreis(c, 0.25 * v.t + 2 * pi * u, ringRadius(g)));
}

OrganischeStile::Zunge OrganischeStile::zunge(const HUDStilLeinwand& v, QSizeF g, double level,
                                              int k) {
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double p = v.progress;
    // The middle of one of eight equal slots: k = 0 gives 0.0625 and k = 7 gives 0.9375, so no
    // root falls on the seam where the ring closes.
    const double u = (k + 0.5) * 0.125;
    // Must equal the ring angle in basisPunkt(), otherwise the flame would not stand radially on
    // its root.
    const double beta = 0.25 * v.t + 2 * pi * u;
    Zunge z;
    z.wurzel = basisPunkt(v, g, u);
    z.flackern = std::sin(6.5 * v.t + 2.3 * k) * 0.5 + 0.5;
    const double len = L * 30 + (B * 4 + 16) + z.flackern * 7;
    // Straight up while recording, radially outwards while processing; a vanishing vector
    // collapses the flame onto its root instead of dividing by zero.
    const QPointF roh(p * std::cos(beta) + 0, p * (std::sin(beta) + 1) - 1);
    // The vector vanishes at progress 0.5 with beta = pi / 2, for example, where both parts are 0.
    // The lower bound then leaves dx and dy at 0.
    const double n = std::max(std::hypot(roh.x(), roh.y()), 0.001);
    const double dx = roh.x() / n, dy = roh.y() / n;
    z.richtung = {dx, dy};
    const double schwanken = (L * 3.5 + 2.5) * std::sin(3.1 * v.t + 1.3 * k);
    const double halb = L * 1.5 + 2.1;
    for (int j = 0; j < kantenPunkte; ++j) {
        const double vj = j / 12.0;
        // The sway is zero at vj = 0 and vj = 1, so root and tip hold still while the middle
        // swings sideways along (-dy, dx).
        const double biegung = schwanken * std::sin(pi * vj);
        const QPointF mitte(z.wurzel.x() + len * dx * vj - dy * biegung,
                            z.wurzel.y() + len * dy * vj + dx * biegung);
        // The half width is zero at both ends and greatest where vj to the power 0.75 is 0.5, at
        // about 40 % of the length from the root. As the edges meet at the end, the last left
        // point serves as the tip.
        const double o = halb * std::sin(std::pow(vj, 0.75) * pi);
        z.links.append({mitte.x() + o * -dy, mitte.y() + o * dx});
        z.rechts.append({mitte.x() - o * -dy, mitte.y() - o * dx});
    }
    z.spitze = z.links.back();
    return z;
}

void OrganischeStile::zeichneFlamme(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                                    double breit, double hell) {
    QList<QPointF> basis;
    basis.reserve(91);
    for (int i = 0; i <= 90; ++i)
        basis.append(basisPunkt(v, g, i / 90.0));
    v.laneLinie(p, basis, g, hell, 0.25, breit * 0.6);
    const double L = HUDStilLeinwand::geformt(level);
    for (int k = 0; k < flammen; ++k) {
        const Zunge z = zunge(v, g, level, k);
        QList<QPointF> umriss = z.links;
        // The right edge runs backwards, from tip to root, so that the outline goes around the
        // flame once instead of crossing itself.
        for (qsizetype j = z.rechts.size() - 1; j >= 0; --j)
            umriss.append(z.rechts[j]);
        v.fuelle(
            p, umriss, z.wurzel, z.spitze,
            {mitDeckkraft(v.palette.mitte, hell * 0.75), mitDeckkraft(v.palette.hell, hell * 0.9)});
        v.glowPunkt(p, z.spitze, (L * 0.9 + 1) + z.flackern * 0.5, z.flackern * 0.3 + 0.3, hell);
    }
}

QPointF OrganischeStile::knotenPunkt(const HUDStilLeinwand& v, QSizeF g, int i) {
    const double R = HUDStilLeinwand::radius(g);
    const double u = i / 6.0;
    // Shifts each node's phase so that the six do not swing in step.
    const double gi = 2.399 * i;
    const double t = v.t;
    const QPointF welle(g.width() * u, g.height() * 0.5 + HUDStilLeinwand::huelle(u) *
                                                              (16 * std::sin(0.6 * t + gi) +
                                                               6 * std::sin(1.1 * t + gi + gi)));
    const QPointF ring = StilPfad::aufKreis({g.width() * 0.5, g.height() * 0.5},
                                            0.16 * t + 2 * pi * u, R + 9 * std::sin(0.5 * t + gi));
    return v.morph(welle, ring);
}

void OrganischeStile::zeichneNebel(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                                   double breit, double hell) {
    QList<QPointF> punkte;
    for (int i = 0; i < knoten; ++i)
        punkte.append(knotenPunkt(v, g, i));
    v.laneLinie(p, punkte, g, hell, 0.05, breit * 0.5);
    const double L = HUDStilLeinwand::geformt(level);
    const double B = HUDStilLeinwand::atmen(v.t);
    const double wolke = L * 15 + (B * 6 + 24);
    for (int i = 0; i < knoten; ++i) {
        const double gi = 2.399 * i;
        const double puls = std::sin(0.9 * v.t + gi * 3) * 0.3 + 0.7;
        // The fraction of gi gives each node a fixed extra size: node 1 gets 3.99 and node 2 gets
        // 7.98.
        const double c = wolke + std::fmod(gi, 1.0) * 10;
        v.kreisVerlauf(p, punkte[i], c,
                       {mitDeckkraft(v.palette.glow1, hell * puls * 0.38),
                        mitDeckkraft(v.palette.glow2, hell * puls * 0.14), Farben::klar()});
        v.glowPunkt(p, punkte[i], L * 1.2 + 1.6, puls * 0.4, hell);
    }
}
