#pragma once

#include "Hilfen/X11Test.h"

#include <QColor>
#include <QImage>
#include <QRect>

// Pixels of the warning colour (amber text on a dark panel) in a part of the screen.
inline int amberPunkte(const QRect& bereich) {
    const QImage bild = X11Test::bildschirm(bereich);
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            n += c.red() > 110 && c.red() > c.green() + 20 && c.green() > c.blue() + 30;
        }
    return n;
}
