#include "Vokami/Overlays/AuroraFuellung.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Weichzeichner.h"
#include "Vokami/Overlays/AIFarben.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Fills an ellipse a few device rows at a time. Qt hands fills of many spans to its thread
// pool, which for shapes this small costs more than the fill; whole-pixel clip bands leave
// every pixel's coverage as it is.
void ellipseInStreifen(QPainter& p, const QPointF& mitte, double rx, double ry) {
    const QRect geraet = p.deviceTransform()
                             .mapRect(QRectF(mitte.x() - rx, mitte.y() - ry, 2 * rx, 2 * ry))
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
                             .intersected(QRect(0, 0, p.device()->width(), p.device()->height()));
    constexpr int band = 4;
    for (int y = geraet.top(); y <= geraet.bottom(); y += band) {
        p.save();
        const QTransform welt = p.worldTransform();
        p.resetTransform();
        p.setClipRect(QRect(geraet.left(), y, geraet.width(), band));
        p.setWorldTransform(welt);
        p.drawEllipse(mitte, rx, ry);
        p.restore();
    }
}

// The layer the blobs are blurred in: on the pixel grid of a layer that holds them whole,
// but only the part the space needs (its pixels, one more for smooth scaling, and the
// blur's reach beyond them): pixels farther out never reach the space.
QRectF ebenenBereich(const QPainter& p, const QRectF& b, double unschaerfe, double aufloesung) {
    const double rand = 3 * unschaerfe + 75;
    const QRectF ganz = b.adjusted(-rand, -rand, rand, rand);
    if (aufloesung >= 1) return ganz;
    const double s = Ebene::pixelProPunkt(p) * aufloesung;
    const int reichweite = Weichzeichner::reichweite(unschaerfe * s) + 2;
    const int breite = int(std::ceil(ganz.width() * s - 1e-6));
    const int hoehe = int(std::ceil(ganz.height() * s - 1e-6));
    const int links = std::max(0, int(std::floor((b.left() - ganz.left()) * s)) - reichweite);
    const int oben = std::max(0, int(std::floor((b.top() - ganz.top()) * s)) - reichweite);
    const int rechts = std::min(breite, int(std::ceil((b.right() - ganz.left()) * s)) + reichweite);
    const int unten = std::min(hoehe, int(std::ceil((b.bottom() - ganz.top()) * s)) + reichweite);
    return {ganz.left() + links / s, ganz.top() + oben / s, (rechts - links) / s,
            (unten - oben) / s};
}

} // namespace

void AuroraFuellung::male(QPainter& p, const QRectF& b, double t) const {
    if (!animiert) t = 0;
    const double w = b.width(), h = b.height();
    struct Fleck {
        int farbe;
        double deckkraft, x, y;
    };
    const Fleck flecken[3] = {
        {0, 0.30, w * (0.22 + 0.07 * std::sin(0.42 * t)), 0.42 * h},
        {2, 0.28, w * (0.55 + 0.09 * std::sin(0.31 * t + 2.1)), 0.62 * h},
        {3, 0.26, w * (0.82 + 0.06 * std::sin(0.37 * t + 4.2)), 0.40 * h},
    };
    const double unschaerfe = 18;
    const double aufloesung = Ebene::aufloesungFuerUnschaerfe(p, unschaerfe);
    Ebene ebene(p, ebenenBereich(p, b, unschaerfe, aufloesung), aufloesung);
    QPainter& m = ebene.maler();
    m.setPen(Qt::NoPen);
    for (const Fleck& f : flecken) {
        m.setBrush(Farben::mitDeckkraft(aiFarben()[f.farbe], f.deckkraft));
        ellipseInStreifen(m, QPointF(b.left() + f.x, b.top() + f.y), 75, 35);
    }
    ebene.weichzeichne(unschaerfe);
    ebene.setzeAuf(p);
}
