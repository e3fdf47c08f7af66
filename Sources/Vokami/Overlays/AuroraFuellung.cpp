#include "Vokami/Overlays/AuroraFuellung.h"

#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Overlays/AIFarben.h"

#include <QPainter>

#include <cmath>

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
    const double ppp = Ebene::pixelProPunkt(p);
    Ebene ebene(b.adjusted(-rand, -rand, rand, rand), ppp,
                Ebene::aufloesungFuerUnschaerfe(unschaerfe, ppp));
    QPainter& m = ebene.maler();
    m.setPen(Qt::NoPen);
    for (const Fleck& f : flecken) {
        m.setBrush(Farben::mitDeckkraft(aiFarben()[f.farbe], f.deckkraft));
        m.drawEllipse(QPointF(b.left() + f.x, b.top() + f.y), 75, 35);
    }
    ebene.weichzeichne(unschaerfe);
    ebene.setzeAuf(p);
}
