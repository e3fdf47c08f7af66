/*
 * Draws a rounded bubble, a tail of two strokes and two text lines.
 */
#include "VokamiCore/Icons/IconSprechblase.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconSprechblase::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    IconPfad::rundesRechteckMittel(p, 3, 4, 18, 12, 3, r);
    // The tail starts and ends on the bubble's bottom edge, 4 + 12 = 16, which stays drawn across
    // it.
    linie(8, 16, 8, 20);
    linie(8, 20, 12, 16);
    linie(7, 8.5, 17, 8.5);
    linie(7, 11.5, 14, 11.5);
    return p;
}
