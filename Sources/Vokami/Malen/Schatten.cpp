/*
 * The moved shape is filled white on a layer of its own, blurred there, then coloured and laid
 * onto the painter.
 */
#include "Vokami/Malen/Schatten.h"

#include "Vokami/Malen/Raster/Ebene.h"

#include <QPainter>

namespace Schatten {

void male(QPainter& p, const QPainterPath& form, const QColor& farbe, double radius,
          QPointF versatz) {
    if (form.isEmpty() || farbe.alpha() == 0) return;
    const QPainterPath verschoben = form.translated(versatz);
    // Room for the blur to fade out: a radius of 4 gives 13 units on each side.
    const double rand = 3 * radius + 1;
    Ebene ebene(p, verschoben.boundingRect().adjusted(-rand, -rand, rand, rand),
                Ebene::aufloesungFuerUnschaerfe(p, radius));
    QPainter& m = ebene.maler();
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::white);
    m.drawPath(verschoben);
    ebene.weichzeichne(radius);
    ebene.faerbe(farbe);
    ebene.setzeAuf(p);
}

} // namespace Schatten
