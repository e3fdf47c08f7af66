/*
 * Builds a closed outline, then two separate strokes through the linie helper.
 */
#include "VokamiCore/Icons/IconFeder.h"

#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconFeder::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    p.moveTo(pt(20, 4));
    p.quadTo(pt(9, 7), pt(7, 17));
    p.lineTo(pt(5, 17));
    p.lineTo(pt(5, 15));
    p.quadTo(pt(17, 15), pt(20, 4));
    // Shaft, tip and writing end share the diagonal x + y = 24, e.g. 14 + 10 and 3 + 21.
    linie(14, 10, 8.5, 15.5);
    linie(3, 21, 7, 17);
    return p;
}
