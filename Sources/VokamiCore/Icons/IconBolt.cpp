/*
 * Passes six corners in grid units and the target rectangle to IconPfad::polygon.
 */
#include "VokamiCore/Icons/IconBolt.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconBolt::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::polygon(p, {{13, 2}, {6, 13}, {11, 13}, {10, 22}, {18, 9}, {13, 9}}, r);
    return p;
}
