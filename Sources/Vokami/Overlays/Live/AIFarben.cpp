/*
 * Returns references to two colour lists, each built on its function's first call; AIOrb picks
 * entries of aiFarben() by position, so their order matters.
 */
#include "Vokami/Overlays/Live/AIFarben.h"

#include "Vokami/Malen/Farben.h"

using Farben::srgb;

const QList<QColor>& aiFarben() {
    static const QList<QColor> farben{srgb(0.97, 0.62, 0.94), srgb(0.72, 0.55, 0.98),
                                      srgb(0.43, 0.62, 1.00), srgb(0.40, 0.91, 0.98)};
    return farben;
}

const QList<QColor>& aiBloomFarben() {
    static const QList<QColor> farben{srgb(0.93, 0.30, 0.85), srgb(0.55, 0.32, 0.98),
                                      srgb(0.22, 0.45, 1.00), srgb(0.10, 0.78, 0.95)};
    return farben;
}
