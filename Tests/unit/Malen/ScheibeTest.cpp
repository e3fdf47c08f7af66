// Filled ellipses by pixel code of our own: each pixel's coverage against the ellipse's
// area over that pixel, worked out per pixel by sampling it on a fine grid; the blend with
// what is there, source over and plus; a radial gradient against Qt's own.
#include "Vokami/Malen/Raster/Scheibe.h"
#include "Hilfen/PixelAbweichung.h"
#include "Vokami/Malen/Verlauf.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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

// A blob's size at the usual layer resolutions, a round one, a small one, blobs cut by the
// image's edges, and round dots down to a fraction of a pixel.
constexpr EllipsenFall ellipsenFaelle[] = {
    {"Fleck", {40.4, 20.3}, 30, 14},
    {"rund", {20.7, 19.2}, 9.5, 9.5},
    {"klein", {6.25, 7.6}, 2.6, 1.7},
    {"links und unten abgeschnitten", {3.5, 36.2}, 26, 12},
    {"größer als das Bild", {32, 20}, 70, 40},
    // Glow dots: a fraction of a pixel up to the size where the straight edge takes over.
    {"halbes Pixel", {10.3, 8.8}, 0.6, 0.6},
    {"Punkt auf der Pixelmitte", {30.5, 20.5}, 1.3, 1.3},
    {"Punkt", {50.2, 12.7}, 2.4, 2.4},
    {"knapp drei", {64.9, 27.4}, 2.99, 2.99},
    {"drei", {20.6, 30.1}, 3.0, 3.0},
};

} // namespace

// In one opaque colour over a clear image each pixel's alpha is its covered share: whole
// inside, nothing outside, and along the outline within a tenth of the sampled share (the
// distance to the outline stands in for the area; the blur that follows evens that out).
// The blob's total stays the ellipse's area, pixels beyond the image are left out.
TEST(Scheibe, DeckungJePixelGegenDieFlaeche) {
    for (const EllipsenFall& f : ellipsenFaelle) {
        SCOPED_TRACE(f.name);
        QImage bild(80, 40, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        Scheibe::ellipse(bild, f.mitte, f.rx, f.ry, Scheibe::flach(Qt::white));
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
        // A round disc's total is its area within 3 %, down to a fraction of a pixel; an
        // ellipse's outline is taken as straight through each pixel, which adds a little.
        EXPECT_NEAR(summe, sollSumme,
                    f.rx == f.ry ? 0.03 * sollSumme + 0.05 : 0.01 * sollSumme + 1);
    }
}

// Laid over what is there: source over, a half-covered pixel of a half-transparent colour
// adds its part and lets the rest of the background through; plus, it adds its part to the
// background's, up to full, over its covered share.
TEST(Scheibe, UeberDemHintergrund) {
    struct Fall {
        const char* name;
        bool plus;
        QRgb grund;
    };
    const Fall faelle[] = {
        {"source over", false, qRgba(0, 0, 200, 255)},
        {"plus", true, qRgba(0, 0, 200, 255)},
        {"plus, gesättigt", true, qRgba(200, 60, 20, 160)},
    };
    const QPointF mitte(20.5, 15.5);
    const double rx = 10, ry = 6;
    const QRgb farbe = qPremultiply(qRgba(255, 128, 0, 128));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage bild(40, 30, QImage::Format_ARGB32_Premultiplied);
        bild.fill(f.grund);
        Scheibe::ellipse(bild, mitte, rx, ry, {farbe}, f.plus);
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const double d = flaechenanteil(x, y, mitte, rx, ry);
                const double a = qAlpha(farbe) / 255.0 * d;
                // Plus: the share d of the pixel gets the sum, up to full.
                const auto kanal = [&](int quelle, int ziel) {
                    return f.plus ? ziel + d * (std::min(255, ziel + quelle) - ziel)
                                  : quelle * d + ziel * (1 - a);
                };
                const QRgb px = bild.pixel(x, y);
                const QRgb vorher = f.grund;
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                EXPECT_NEAR(qRed(px), kanal(qRed(farbe), qRed(vorher)), 0.1 * 255 + 1);
                EXPECT_NEAR(qGreen(px), kanal(qGreen(farbe), qGreen(vorher)), 0.1 * 255 + 1);
                EXPECT_NEAR(qBlue(px), kanal(qBlue(farbe), qBlue(vorher)), 0.1 * 255 + 1);
                EXPECT_NEAR(qAlpha(px), kanal(qAlpha(farbe), qAlpha(vorher)), 0.1 * 255 + 1);
                if (d == 1 || d == 0) {
                    EXPECT_NEAR(qRed(px), kanal(qRed(farbe), qRed(vorher)), 1);
                    EXPECT_NEAR(qBlue(px), kanal(qBlue(farbe), qBlue(vorher)), 1);
                    EXPECT_NEAR(qAlpha(px), kanal(qAlpha(farbe), qAlpha(vorher)), 1);
                }
            }
    }
}

// A disc in a radial gradient through evenly spaced colours (fading to clear, as the glows
// do, and through opaque colours) shows Qt's own radial gradient: within a unit or two
// inside, and as much of it in all (the rim's coverage is checked above).
TEST(Scheibe, RadialWieQtsVerlauf) {
    struct Fall {
        const char* name;
        QPointF mitte;
        double r;
        QList<QColor> farben;
    };
    const Fall faelle[] = {
        {"Glut",
         {40.3, 30.6},
         24,
         {QColor(77, 166, 255, 107), QColor(140, 90, 255, 36), QColor(0, 0, 0, 0)}},
        {"deckend", {35.5, 28.5}, 20.4, {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}},
        {"klein", {10.2, 9.7}, 4.3, {QColor(255, 255, 255, 200), QColor(0, 0, 0, 0)}},
        {"abgeschnitten", {2.5, 55.0}, 18, {QColor(250, 200, 40, 180), QColor(20, 40, 250, 90)}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage ist(80, 60, QImage::Format_ARGB32_Premultiplied);
        ist.fill(Qt::transparent);
        QImage soll = ist;
        Scheibe::ellipse(ist, f.mitte, f.r, f.r, Scheibe::radial(f.farben));
        {
            QPainter p(&soll);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Verlauf::radial(f.mitte, f.r, f.farben));
            p.drawEllipse(f.mitte, f.r, f.r);
        }
        // The rim's pixels apart, each pixel as Qt has it.
        QImage innen = ist, innenSoll = soll;
        for (int y = 0; y < ist.height(); ++y)
            for (int x = 0; x < ist.width(); ++x)
                if (std::hypot(x + 0.5 - f.mitte.x(), y + 0.5 - f.mitte.y()) > f.r - 1.5) {
                    innen.setPixel(x, y, 0);
                    innenSoll.setPixel(x, y, 0);
                }
        EXPECT_LE(PixelAbweichung::vormultipliziert(innen, innenSoll), 2);
        const auto summe = [](const QImage& b) {
            double s = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x)
                    s += qAlpha(b.pixel(x, y)) + qRed(b.pixel(x, y)) + qBlue(b.pixel(x, y));
            return s;
        };
        EXPECT_NEAR(summe(ist), summe(soll), 0.02 * summe(soll));
    }
}

// A row's pixels go four at a time where there are four, else one by one; which way a pixel
// goes depends on where the row ends. Cut at every column on the right, the disc must leave
// each pixel it reaches exactly as the uncut one does, over a background that differs from
// pixel to pixel and in every channel.
TEST(Scheibe, JedesPixelGleichWoDieZeileAuchEndet) {
    struct Fall {
        const char* name;
        QPointF mitte;
        double rx, ry;
        Scheibe::Farben farben;
        bool plus;
    };
    const Fall faelle[] = {
        {"Glutpunkt, plus", {9.3, 8.6}, 1.1, 1.1, {qPremultiply(qRgba(120, 200, 255, 150))}, true},
        {"Hof, source over", {10.8, 9.2}, 5.4, 5.4, {qPremultiply(qRgba(90, 60, 240, 70))}, false},
        {"deckend", {12.1, 10.4}, 8.7, 8.7, {qRgba(250, 120, 10, 255)}, false},
        {"radial",
         {14.6, 11.5},
         10.2,
         10.2,
         Scheibe::radial({QColor(77, 166, 255, 200), QColor(140, 90, 255, 60), QColor(0, 0, 0, 0)}),
         false},
        {"radial, plus",
         {13.2, 10.9},
         9.4,
         9.4,
         Scheibe::radial({QColor(255, 230, 200, 230), QColor(40, 90, 255, 120)}),
         true},
        {"Ellipse", {16.4, 10.1}, 14.3, 6.2, {qPremultiply(qRgba(30, 255, 140, 180))}, false},
    };
    QImage grund(32, 24, QImage::Format_ARGB32_Premultiplied);
    std::uint32_t zufall = 12345;
    for (int y = 0; y < grund.height(); ++y)
        for (int x = 0; x < grund.width(); ++x) {
            zufall = zufall * 1103515245u + 12345u;
            const int a = int(zufall >> 24);
            grund.setPixel(x, y,
                           qPremultiply(qRgba(int(zufall >> 8) & 0xFF, int(zufall >> 16) & 0xFF,
                                              int(zufall) & 0xFF, a)));
        }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage ganz = grund.copy();
        Scheibe::ellipse(ganz, f.mitte, f.rx, f.ry, f.farben, f.plus);
        ASSERT_NE(ganz, grund);
        for (int breite = 1; breite < grund.width(); ++breite) {
            SCOPED_TRACE("bis Spalte " + std::to_string(breite));
            QImage geschnitten = grund.copy(0, 0, breite, grund.height());
            Scheibe::ellipse(geschnitten, f.mitte, f.rx, f.ry, f.farben, f.plus);
            EXPECT_EQ(geschnitten, ganz.copy(0, 0, breite, grund.height()));
        }
    }
}
