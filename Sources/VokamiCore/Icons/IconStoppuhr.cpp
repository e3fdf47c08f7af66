/*
 * Draws the face below the grid's centre, leaving room for the button and stem, then adds two
 * hands.
 */
#include "VokamiCore/Icons/IconStoppuhr.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconStoppuhr::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    IconPfad::kreis(p, 12, 14, 7.5, r);
    linie(10, 3, 14, 3);
    // In a square rectangle the stem ends on the face's top: 14 - 7.5 = 6.5.
    linie(12, 3, 12, 6.5);
    linie(12, 14, 12, 9.5);
    linie(12, 14, 15, 14);
    return p;
}
