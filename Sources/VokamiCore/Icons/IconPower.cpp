/*
 * Draws an upright stroke and a 300 degree arc whose remaining 60 degrees leave the gap centred at
 * the top.
 */
#include "VokamiCore/Icons/IconPower.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconPower::path(const QRectF& r) {
    QPainterPath p;
    p.moveTo(IconRaster::punkt(12, 3, r));
    p.lineTo(IconRaster::punkt(12, 11, r));
    IconPfad::bogen(p, 12, 13, 7, -60, 240, r);
    return p;
}
