/*
 * Passes an eight-cornered star around (12, 12) to IconPfad::polygon: tips 10 units out alternate
 * with inner corners offset by 1.4 on both axes.
 */
#include "VokamiCore/Icons/IconFunkeVier.h"

#include "VokamiCore/Icons/IconPfad.h"

QPainterPath IconFunkeVier::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::polygon(p,
                      {{12, 2},
                       {13.4, 10.6},
                       {22, 12},
                       {13.4, 13.4},
                       {12, 22},
                       {10.6, 13.4},
                       {2, 12},
                       {10.6, 10.6}},
                      r);
    return p;
}
