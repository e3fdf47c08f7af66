/*
 * Stacks a capsule, a holder arc and a stand along the centre line x 12.
 */
#include "VokamiCore/Icons/IconMic.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconMic::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::rundesRechteck(p, 9, 2.5, 6, 11, 3, r);
    // In a square rectangle the arc's lowest point is 11 + 6 = 17, where the stem begins.
    IconPfad::bogen(p, 12, 11, 6, 0, 180, r);
    p.moveTo(IconRaster::punkt(12, 17, r));
    p.lineTo(IconRaster::punkt(12, 21, r));
    p.moveTo(IconRaster::punkt(9, 21, r));
    p.lineTo(IconRaster::punkt(15, 21, r));
    return p;
}
