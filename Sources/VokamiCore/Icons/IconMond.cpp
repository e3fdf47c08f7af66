/*
 * Draws the crescent as two curves between the same horns, the outer bulging to x 9.5, the inner
 * to 14.
 */
#include "VokamiCore/Icons/IconMond.h"

#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconMond::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    p.moveTo(pt(15, 3.5));
    p.quadTo(pt(4, 12), pt(15, 20.5));
    p.quadTo(pt(13, 12), pt(15, 3.5));
    return p;
}
