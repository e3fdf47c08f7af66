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

    // The largest difference of a channel as stored, premultiplied: where little covers a
    // pixel, the colour pixel() gives magnifies a rounding step of the stored bytes.
    static int vormultipliziert(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return 256;
        const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int groesste = 0;
        for (int y = 0; y < p.height(); ++y) {
            const auto* zp = reinterpret_cast<const QRgb*>(p.constScanLine(y));
            const auto* zq = reinterpret_cast<const QRgb*>(q.constScanLine(y));
            for (int x = 0; x < p.width(); ++x)
                for (int k = 0; k < 32; k += 8)
                    groesste = std::max(
                        groesste, std::abs(int((zp[x] >> k) & 0xFFu) - int((zq[x] >> k) & 0xFFu)));
        }
        return groesste;
    }
};
