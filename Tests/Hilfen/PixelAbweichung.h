#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

// How far two pictures of the same size differ, for drawing routines compared with the
// painter's own picture of the same shape.
struct PixelAbweichung {
    int pixel = 0;    // where a channel differs by more than 8
    int groesste = 0; // the largest channel difference

    static PixelAbweichung zwischen(const QImage& a, const QImage& b) {
        PixelAbweichung n;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int d =
                    std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                n.pixel += d > 8;
                n.groesste = std::max(n.groesste, d);
            }
        return n;
    }
};
