/*
 * Draws a circle and two hands that both start at its centre, hence the second moveTo back to it.
 */
#include "VokamiCore/Icons/IconHistory.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconHistory::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::kreis(p, 12, 12, 8, r);
    p.moveTo(IconRaster::punkt(12, 12, r));
    p.lineTo(IconRaster::punkt(12, 7, r));
    p.moveTo(IconRaster::punkt(12, 12, r));
    p.lineTo(IconRaster::punkt(15.5, 13.5, r));
    return p;
}
