/*
 * Builds the globe from a circle, a horizontal line and two mirrored curves, each in a subpath of
 * its own.
 */
#include "VokamiCore/Icons/IconGlobus.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconGlobus::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    IconPfad::kreis(p, 12, 12, 9, r);
    linie(3, 12, 21, 12);
    p.moveTo(pt(12, 3));
    // A quadratic curve goes only halfway to its control point: x 5 gives a bulge at x 8.5.
    p.quadTo(pt(5, 12), pt(12, 21));
    p.moveTo(pt(12, 3));
    p.quadTo(pt(19, 12), pt(12, 21));
    return p;
}
