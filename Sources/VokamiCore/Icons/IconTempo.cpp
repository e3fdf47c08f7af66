/*
 * Draws the arc, needle and hub around one centre, (12, 15.5); moving the gauge means changing all
 * three.
 */
#include "VokamiCore/Icons/IconTempo.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconTempo::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::bogen(p, 12, 15.5, 8, 180, 360, r);
    p.moveTo(IconRaster::punkt(12, 15.5, r));
    p.lineTo(IconRaster::punkt(16.5, 10.5, r));
    IconPfad::kreis(p, 12, 15.5, 1.4, r);
    return p;
}
