/*
 * Builds the rocket from a body outline, a window circle, two mirrored open fins and one trail
 * line.
 */
#include "VokamiCore/Icons/IconRakete.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconRakete::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    p.moveTo(pt(12, 2.5));
    p.quadTo(pt(16, 7), pt(15.5, 14));
    p.lineTo(pt(8.5, 14));
    p.quadTo(pt(8, 7), pt(12, 2.5));
    IconPfad::kreis(p, 12, 9, 1.8, r);
    // Each fin leaves the body's side at y 12 and comes back in one unit below the flat tail at y
    // 14.
    p.moveTo(pt(8.5, 12));
    p.lineTo(pt(6, 17));
    p.lineTo(pt(9, 15));
    p.moveTo(pt(15.5, 12));
    p.lineTo(pt(18, 17));
    p.lineTo(pt(15, 15));
    linie(12, 16, 12, 21);
    return p;
}
