/*
 * Strokes the path that ErfolgIcons builds for a name in the given rectangle; the painter's pen,
 * brush and hints are restored afterwards, and strich is the line's width in the painter's units.
 */
#include "Vokami/Panels/ErfolgIcon.h"

#include "VokamiCore/Icons/ErfolgIcons.h"

#include <QPainter>

namespace ErfolgIcon {

void male(QPainter& p, const QString& name, const QRectF& feld, const QColor& farbe,
          double strich) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen stift(farbe, strich, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stift.setMiterLimit(10);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(ErfolgIcons::form(name)(feld));
    p.restore();
}

} // namespace ErfolgIcon
