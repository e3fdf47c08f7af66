/*
 * Adds the front sheet through IconPfad, then the back one as an open line of four segments,
 * symmetric about the diagonal.
 */
#include "VokamiCore/Icons/IconCopy.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconCopy::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::rundesRechteck(p, 9, 9, 11, 11, 2.5, r);
    p.moveTo(IconRaster::punkt(5, 15, r));
    p.lineTo(IconRaster::punkt(4.5, 15, r));
    p.lineTo(IconRaster::punkt(4.5, 4.5, r));
    p.lineTo(IconRaster::punkt(15, 4.5, r));
    p.lineTo(IconRaster::punkt(15, 5, r));
    return p;
}
