#include "Vokami/Overlays/AuroraFuellung.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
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
                             .adjusted(-1, -1, 1, 1);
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
    const double rand = 3 * unschaerfe + 75;
    Ebene ebene(p, b.adjusted(-rand, -rand, rand, rand),
                Ebene::aufloesungFuerUnschaerfe(p, unschaerfe));
    QPainter& m = ebene.maler();
    m.setPen(Qt::NoPen);
    for (const Fleck& f : flecken) {
        m.setBrush(Farben::mitDeckkraft(aiFarben()[f.farbe], f.deckkraft));
        ellipseInStreifen(m, QPointF(b.left() + f.x, b.top() + f.y), 75, 35);
    }
    ebene.weichzeichne(unschaerfe);
    ebene.setzeAuf(p);
}
