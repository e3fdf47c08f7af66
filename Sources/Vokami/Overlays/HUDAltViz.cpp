/*
 * Runs a style's drawing function once per pass and provides the building blocks such functions
 * share. male() clamps the level and looks the function up; blurred passes go through a separate
 * layer that is blurred and then set onto the canvas, the crisp pass draws directly. The table's
 * order decides what lies on top.
 */
#include "Vokami/Overlays/HUDAltViz.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Verlauf.h"

#include <QPainter>

#include <cmath>
#include <numbers>

using Farben::mitDeckkraft;

HUDAltViz::Zeichner HUDAltViz::zeichner(HUDStil stil) {
    // Each style adds its case here with the function that draws it.
    switch (HUDStil::Fall(stil)) {
    default:
        return nullptr;
    }
}

void HUDAltViz::male(QPainter& p, QSizeF g) const {
    const double lambda = geklemmterPegel(level);
    const Zeichner z = zeichner(stil);
    const double ppp = Ebene::pixelProPunkt(p);
    for (const Durchgang& d : durchgaenge) {
        if (d.unschaerfe <= 0) {
            if (z) z(*this, p, g, lambda, d.breit, d.hell);
            continue;
        }
        if (!z) continue; // the layer would stay empty
        // Room for the blur to run out beyond the canvas: a blur of 16 adds 48 on each side, so
        // 320 by 150 becomes 416 by 246.
        const double rand = 3 * d.unschaerfe;
        Ebene ebene(QRectF(-rand, -rand, g.width() + 2 * rand, g.height() + 2 * rand), ppp,
                    Ebene::aufloesungFuerUnschaerfe(d.unschaerfe, ppp));
        QPainter& m = ebene.maler();
        m.setCompositionMode(QPainter::CompositionMode_Plus);
        z(*this, m, g, lambda, d.breit, d.hell);
        ebene.weichzeichne(d.unschaerfe);
        ebene.setzeAuf(p);
    }
}

double HUDAltViz::geklemmterPegel(double level) {
    // Written as a negation because NaN fails the comparison; level <= 0 would let NaN through.
    if (!(level > 0)) return 0;
    return std::min(level, 1.4);
}

double HUDAltViz::geformt(double lambda) {
    return std::pow(lambda, 0.85);
}

// Negative once the shorter side is under 28; 320 by 150 gives 61.
double HUDAltViz::radius(QSizeF g) {
    return (g.height() < g.width() ? g.height() : g.width()) * 0.5 - 14;
}

double HUDAltViz::atmen(double t) {
    return std::sin(1.6 * t) * 0.5 + 0.5;
}

// u must lie in 0 to 1, since just outside the sine is negative and the power NaN.
double HUDAltViz::huelle(double u) {
    return std::pow(std::sin(std::numbers::pi * u), 1.3);
}

// Progress beyond 0 to 1 overshoots along the same straight line: 1.1 goes a tenth past q.
QPointF HUDAltViz::morph(QPointF w, QPointF q) const {
    return {w.x() + progress * (q.x() - w.x()), w.y() + progress * (q.y() - w.y())};
}

QBrush HUDAltViz::laneVerlauf(QSizeF g, double hell, double o) const {
    return QBrush(Verlauf::linear(
        {0, 0}, {g.width(), 0},
        {mitDeckkraft(palette.rand, hell * 0.85 * o), mitDeckkraft(palette.mitte, hell * o),
         mitDeckkraft(palette.hell, hell * o), mitDeckkraft(palette.mitte, hell * o),
         mitDeckkraft(palette.rand, hell * 0.85 * o)}));
}

QPen HUDAltViz::strich(const QBrush& pinsel, double breite) {
    QPen stift(pinsel, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stift.setMiterLimit(10);
    return stift;
}

void HUDAltViz::glowPunkt(QPainter& p, QPointF c, double r, double a, double hell) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The wide, faint halo goes first so that the core lies over it.
    p.setBrush(mitDeckkraft(palette.mitte, hell * a * 0.28));
    p.drawEllipse(c, 2.2 * r, 2.2 * r);
    p.setBrush(mitDeckkraft(palette.hell, hell * a));
    p.drawEllipse(c, r, r);
    p.restore();
}

void HUDAltViz::zentrumGlow(QPainter& p, QPointF c, double g, double k) const {
    if (!(g > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Verlauf::radial(c, g,
                               {mitDeckkraft(palette.glow1, k * 0.42),
                                mitDeckkraft(palette.glow2, k * 0.16), Farben::klar()}));
    p.drawEllipse(c, g, g);
    p.restore();
}
