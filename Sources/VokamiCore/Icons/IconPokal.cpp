/*
 * Builds the trophy from separate strokes, from the cup down to the base, with the two handles
 * mirrored about x 12.
 */
#include "VokamiCore/Icons/IconPokal.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconPokal::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    p.moveTo(pt(7, 4));
    p.lineTo(pt(17, 4));
    p.lineTo(pt(17, 9));
    p.quadTo(pt(16, 14), pt(12, 15));
    p.quadTo(pt(8, 14), pt(7, 9));
    p.lineTo(pt(7, 4));
    p.moveTo(pt(7, 5.5));
    p.quadTo(pt(4, 6), pt(4.5, 9));
    // Ends at x 7.5 rather than 7 because the cup has begun to narrow at y 10.5; its edge is near
    // 7.4 there.
    p.quadTo(pt(4.5, 10.5), pt(7.5, 10.5));
    p.moveTo(pt(17, 5.5));
    p.quadTo(pt(20, 6), pt(19.5, 9));
    p.quadTo(pt(19.5, 10.5), pt(16.5, 10.5));
    p.moveTo(pt(12, 15));
    p.lineTo(pt(12, 18));
    p.moveTo(pt(8.5, 20.5));
    p.lineTo(pt(15.5, 20.5));
    p.moveTo(pt(10, 18));
    p.lineTo(pt(14, 18));
    return p;
}
