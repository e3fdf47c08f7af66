// The aurora's blobs are drawn by pixel code of its own: each pixel's coverage against the
// ellipse's area over that pixel, worked out per pixel by sampling it on a fine grid.
#include "Vokami/Overlays/Live/AuroraFuellung.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int raster = 32; // samples per pixel and axis

// The share of pixel (x, y) inside the ellipse, from raster × raster samples.
double flaechenanteil(int x, int y, QPointF mitte, double rx, double ry) {
    int drin = 0;
    for (int j = 0; j < raster; ++j)
        for (int i = 0; i < raster; ++i) {
            const double u = (x + (i + 0.5) / raster - mitte.x()) / rx;
            const double v = (y + (j + 0.5) / raster - mitte.y()) / ry;
            if (u * u + v * v <= 1) ++drin;
        }
    return double(drin) / (raster * raster);
}

struct EllipsenFall {
    const char* name;
    QPointF mitte;
    double rx, ry;
};

// A blob's size at the usual layer resolutions, a round one, a small one, and blobs cut by
// the image's edges.
constexpr EllipsenFall ellipsenFaelle[] = {
    {"Fleck", {40.4, 20.3}, 30, 14},
    {"rund", {20.7, 19.2}, 9.5, 9.5},
    {"klein", {6.25, 7.6}, 2.6, 1.7},
    {"links und unten abgeschnitten", {3.5, 36.2}, 26, 12},
    {"größer als das Bild", {32, 20}, 70, 40},
};

} // namespace

// In one opaque colour over a clear image each pixel's alpha is its covered share: whole
// inside, nothing outside, and along the outline within a tenth of the sampled share (the
// distance to the outline stands in for the area; the blur that follows evens that out).
// The blob's total stays the ellipse's area, pixels beyond the image are left out.
TEST(AuroraEllipse, DeckungJePixelGegenDieFlaeche) {
    for (const EllipsenFall& f : ellipsenFaelle) {
        SCOPED_TRACE(f.name);
        QImage bild(80, 40, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        AuroraFuellung::ellipse(bild, f.mitte, f.rx, f.ry, qRgba(255, 255, 255, 255));
        std::vector<double> soll(std::size_t(bild.width() * bild.height()));
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                soll[std::size_t(y * bild.width() + x)] = flaechenanteil(x, y, f.mitte, f.rx, f.ry);
        // Whether no pixel next to (x, y), or it, has any share.
        const auto weitDraussen = [&](int x, int y) {
            for (int j = std::max(0, y - 1); j <= std::min(bild.height() - 1, y + 1); ++j)
                for (int i = std::max(0, x - 1); i <= std::min(bild.width() - 1, x + 1); ++i)
                    if (soll[std::size_t(j * bild.width() + i)] > 0) return false;
            return true;
        };
        double summe = 0, sollSumme = 0, groessterFehler = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const double s = soll[std::size_t(y * bild.width() + x)];
                const QRgb px = bild.pixel(x, y);
                const double ist = qAlpha(px) / 255.0;
                ASSERT_TRUE(qRed(px) == qAlpha(px) && qGreen(px) == qAlpha(px) &&
                            qBlue(px) == qAlpha(px))
                    << x << "," << y;
                if (s == 1) {
                    EXPECT_EQ(qAlpha(px), 255) << x << "," << y;
                }
                if (weitDraussen(x, y)) {
                    EXPECT_EQ(px, 0u) << x << "," << y;
                }
                groessterFehler = std::max(groessterFehler, std::abs(ist - s));
                summe += ist;
                sollSumme += s;
            }
        EXPECT_LE(groessterFehler, 0.1);
        EXPECT_NEAR(summe, sollSumme, 0.01 * sollSumme + 1);
    }
}

// Laid over what is there, source over: a half-covered pixel of a half-transparent colour
// adds its part and lets the rest of the background through.
TEST(AuroraEllipse, UeberDemHintergrund) {
    QImage bild(40, 30, QImage::Format_ARGB32_Premultiplied);
    const QRgb grund = qRgba(0, 0, 200, 255);
    bild.fill(grund);
    const QPointF mitte(20.5, 15.5);
    const double rx = 10, ry = 6;
    const QRgb farbe = qPremultiply(qRgba(255, 128, 0, 128));
    AuroraFuellung::ellipse(bild, mitte, rx, ry, farbe);
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const double d = flaechenanteil(x, y, mitte, rx, ry);
            const double a = qAlpha(farbe) / 255.0 * d;
            const auto kanal = [&](int quelle, int ziel) { return quelle * d + ziel * (1 - a); };
            const QRgb px = bild.pixel(x, y);
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_NEAR(qRed(px), kanal(qRed(farbe), qRed(grund)), 0.1 * 255 + 1);
            EXPECT_NEAR(qGreen(px), kanal(qGreen(farbe), qGreen(grund)), 0.1 * 255 + 1);
            EXPECT_NEAR(qBlue(px), kanal(qBlue(farbe), qBlue(grund)), 0.1 * 255 + 1);
            EXPECT_EQ(qAlpha(px), 255);
            if (d == 1) {
                EXPECT_NEAR(qRed(px), qRed(farbe), 1);
                EXPECT_NEAR(qBlue(px), qBlue(grund) * (255 - qAlpha(farbe)) / 255.0, 1);
            }
        }
}
