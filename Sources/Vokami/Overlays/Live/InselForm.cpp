/*
 * Builds the island's closed outline inside a frame, walking clockwise from the top left corner.
 */
#include "Vokami/Overlays/Live/InselForm.h"

#include <algorithm>

QPainterPath InselForm::pfad(const QRectF& rahmen) const {
    const QRectF r = rahmen.adjusted(einzug, einzug, -einzug, -einzug);
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    // An inset that uses up a side leaves nothing to outline, so the path stays empty.
    if (r.width() <= 0 || r.height() <= 0) return p;
    // A corner never takes more than half of either side.
    const double k = std::min({eckRadius, r.width() / 2, r.height() / 2});
    p.moveTo(r.topLeft());
    p.lineTo(r.topRight());
    p.lineTo(r.right(), r.bottom() - k);
    // Qt counts arc angles counter-clockwise from three o'clock; the negative sweep turns
    // clockwise, from the right side into the bottom edge.
    p.arcTo(QRectF(r.right() - 2 * k, r.bottom() - 2 * k, 2 * k, 2 * k), 0, -90);
    p.lineTo(r.left() + k, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * k, 2 * k, 2 * k), 270, -90);
    p.closeSubpath();
    return p;
}
