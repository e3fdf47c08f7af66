/*
 * Draws three bars 3 units high at a pitch of 5, which leaves 2 units between them.
 */
#include "VokamiCore/Icons/IconStapel.h"

#include "VokamiCore/Icons/IconPfad.h"

QPainterPath IconStapel::path(const QRectF& r) {
    QPainterPath p;
    IconPfad::rundesRechteckMittel(p, 6, 5.5, 14, 3, 1, r);
    IconPfad::rundesRechteckMittel(p, 4, 10.5, 16, 3, 1, r);
    IconPfad::rundesRechteckMittel(p, 5, 15.5, 15, 3, 1, r);
    return p;
}
