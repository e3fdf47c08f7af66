/*
 * Adds a keyhole to the outline from IconShield::umriss, so a change to that outline alters this
 * icon too.
 */
#include "VokamiCore/Icons/IconSchild.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"
#include "VokamiCore/Icons/IconShield.h"

QPainterPath IconSchild::path(const QRectF& r) {
    QPainterPath p = IconShield::umriss(r);
    IconPfad::kreis(p, 12, 10.2, 1.7, r);
    p.moveTo(IconRaster::punkt(12, 11.6, r));
    p.lineTo(IconRaster::punkt(12, 15, r));
    return p;
}
