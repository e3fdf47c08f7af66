/*
 * Draws two loops of quadratic curves, each closed by ending on its own starting point.
 */
#include "VokamiCore/Icons/IconFlamme.h"

#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconFlamme::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    p.moveTo(pt(13, 2.5));
    p.quadTo(pt(17.5, 6.5), pt(18, 12.5));
    p.quadTo(pt(18.5, 19), pt(12, 21.5));
    p.quadTo(pt(5.5, 19), pt(6, 13));
    p.quadTo(pt(6.5, 10.5), pt(9, 9));
    p.quadTo(pt(10.5, 5.5), pt(13, 2.5));
    // Starts a new subpath; without this move a line would join the outer tip to the tongue.
    p.moveTo(pt(12.5, 10.5));
    p.quadTo(pt(15, 13.5), pt(14.5, 16.5));
    p.quadTo(pt(10.5, 19), pt(10, 16.5));
    p.quadTo(pt(9.5, 13.5), pt(12.5, 10.5));
    return p;
}
