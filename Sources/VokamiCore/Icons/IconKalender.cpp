/*
 * Builds the calendar from a rounded frame, a header line, two ring strokes and a small circle,
 * all separate subpaths.
 */
#include "VokamiCore/Icons/IconKalender.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconKalender::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    IconPfad::rundesRechteckMittel(p, 4, 5, 16, 16, 2.5, r);
    linie(4, 9.5, 20, 9.5);
    // The ring strokes cross the frame's top edge, which lies at y 5.
    linie(8.5, 3, 8.5, 6.5);
    linie(15.5, 3, 15.5, 6.5);
    IconPfad::kreis(p, 12, 14.5, 1.4, r);
    return p;
}
