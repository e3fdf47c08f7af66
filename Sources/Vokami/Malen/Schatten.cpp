#include "Vokami/Malen/Schatten.h"

#include "Vokami/Malen/Ebene.h"

#include <QPainter>

namespace Schatten {

void male(QPainter& p, const QPainterPath& form, const QColor& farbe, double radius,
          QPointF versatz) {
    if (form.isEmpty() || farbe.alpha() == 0) return;
    const QPainterPath verschoben = form.translated(versatz);
    const double rand = 3 * radius + 1;
    const double ppp = Ebene::pixelProPunkt(p);
    Ebene ebene(verschoben.boundingRect().adjusted(-rand, -rand, rand, rand), ppp,
                Ebene::aufloesungFuerUnschaerfe(radius, ppp));
    QPainter& m = ebene.maler();
    m.setPen(Qt::NoPen);
    m.setBrush(farbe);
    m.drawPath(verschoben);
    ebene.weichzeichne(radius);
    ebene.setzeAuf(p);
}

} // namespace Schatten
