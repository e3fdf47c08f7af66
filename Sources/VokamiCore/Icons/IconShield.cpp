/*
 * Draws the closed shield in umriss; path adds the check mark to it as an open stroke of its own.
 */
#include "VokamiCore/Icons/IconShield.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconShield::umriss(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    p.moveTo(pt(12, 2.5));
    p.lineTo(pt(20, 5.5));
    p.lineTo(pt(20, 11));
    p.quadTo(pt(20, 17), pt(12, 21.5));
    p.quadTo(pt(4, 17), pt(4, 11));
    p.lineTo(pt(4, 5.5));
    // Closing draws the upper left edge, from (4, 5.5) back to the top point (12, 2.5).
    p.closeSubpath();
    return p;
}

QPainterPath IconShield::path(const QRectF& r) {
    QPainterPath p = umriss(r);
    p.moveTo(IconRaster::punkt(8.5, 12, r));
    p.lineTo(IconRaster::punkt(10.8, 14.3, r));
    p.lineTo(IconRaster::punkt(15.5, 9.5, r));
    return p;
}
