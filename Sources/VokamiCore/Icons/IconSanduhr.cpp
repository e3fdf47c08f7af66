/*
 * Draws two caps and two mirrored sides, each side one unbroken stroke from cap to cap.
 */
#include "VokamiCore/Icons/IconSanduhr.h"

#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconSanduhr::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    linie(6, 3, 18, 3);
    linie(6, 21, 18, 21);
    p.moveTo(pt(6, 3));
    p.lineTo(pt(6, 6));
    // Both sides pass through (12, 12) and touch there; moving this point on one side only would
    // open or cross the waist.
    p.lineTo(pt(12, 12));
    p.lineTo(pt(6, 18));
    p.lineTo(pt(6, 21));
    p.moveTo(pt(18, 3));
    p.lineTo(pt(18, 6));
    p.lineTo(pt(12, 12));
    p.lineTo(pt(18, 18));
    p.lineTo(pt(18, 21));
    return p;
}
