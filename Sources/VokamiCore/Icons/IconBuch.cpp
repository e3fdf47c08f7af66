/*
 * Traces both pages in one run from the spine's top and back, mirrored about x = 12: 3.5 and 20.5
 * each lie 8.5 away.
 */
#include "VokamiCore/Icons/IconBuch.h"

#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconBuch::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    p.moveTo(pt(12, 6));
    p.quadTo(pt(7, 4.5), pt(3.5, 5));
    p.lineTo(pt(3.5, 18));
    p.quadTo(pt(7, 17.5), pt(12, 19));
    p.quadTo(pt(17, 17.5), pt(20.5, 18));
    p.lineTo(pt(20.5, 5));
    p.quadTo(pt(17, 4.5), pt(12, 6));
    // Separate subpath joining the two points where the pages meet.
    linie(12, 6, 12, 19);
    return p;
}
