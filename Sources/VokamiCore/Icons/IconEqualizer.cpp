/*
 * Draws three lines, then their knobs; both steps use the heights 7, 12 and 17, which must be
 * changed together.
 */
#include "VokamiCore/Icons/IconEqualizer.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconEqualizer::path(const QRectF& r) {
    QPainterPath p;
    for (double y : {7.0, 12.0, 17.0}) {
        p.moveTo(IconRaster::punkt(3, y, r));
        p.lineTo(IconRaster::punkt(21, y, r));
    }
    IconPfad::kreis(p, 9, 7, 2.3, r);
    IconPfad::kreis(p, 15, 12, 2.3, r);
    IconPfad::kreis(p, 8, 17, 2.3, r);
    return p;
}
