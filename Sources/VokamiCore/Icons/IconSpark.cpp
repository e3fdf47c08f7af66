/*
 * Builds one closed star of eight points, outer tips alternating with inner corners. It is
 * slightly taller than wide, 20 grid units against 18.
 */
#include "VokamiCore/Icons/IconSpark.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

QPainterPath IconSpark::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::polygon(p,
                      {{12, 2},
                       {13.6, 9.4},
                       {21, 12},
                       {13.6, 14.6},
                       {12, 22},
                       {10.4, 14.6},
                       {3, 12},
                       {10.4, 9.4}},
                      r);
    return p;
}
