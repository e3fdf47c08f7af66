/*
 * Draws an open ring and two strokes that share the tip (5.5, 9) as arrow head.
 */
#include "VokamiCore/Icons/IconRueckpfeil.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconRueckpfeil::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    // 120° → 400° through increasing angles (towards +y): open for the 80° at the bottom.
    IconPfad::bogen(p, 12, 12.5, 7, 120, 400, r);
    // The tip is about 7.4 units from the ring's centre, so it sits just outside the radius of 7.
    linie(5.5, 9, 5, 14);
    linie(5.5, 9, 10, 9);
    return p;
}
