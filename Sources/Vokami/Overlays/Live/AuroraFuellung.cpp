#include "Vokami/Overlays/Live/AuroraFuellung.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Raster/Pixelmathe.h"
#include "Vokami/Malen/Raster/Streifenbild.h"
#include "Vokami/Malen/Raster/Vektoreinheit.h"
#include "Vokami/Malen/Raster/Weichzeichner.h"
#include "Vokami/Overlays/Live/AIFarben.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The layer the blobs are blurred in: on the pixel grid of a layer that holds them whole,
// but only the part the space needs (its pixels, one more for smooth scaling, and the
// blur's reach beyond them): pixels farther out never reach the space.
QRectF ebenenBereich(const QRectF& b, double s, double unschaerfe) {
    const double rand = 3 * unschaerfe + 75;
    const QRectF ganz = b.adjusted(-rand, -rand, rand, rand);
    const int reichweite = Weichzeichner::reichweite(unschaerfe * s) + 2;
    const int breite = int(std::ceil(ganz.width() * s - 1e-6));
    const int hoehe = int(std::ceil(ganz.height() * s - 1e-6));
    const int links = std::max(0, int(std::floor((b.left() - ganz.left()) * s)) - reichweite);
    const int oben = std::max(0, int(std::floor((b.top() - ganz.top()) * s)) - reichweite);
    const int rechts = std::min(breite, int(std::ceil((b.right() - ganz.left()) * s)) + reichweite);
    const int unten = std::min(hoehe, int(std::ceil((b.bottom() - ganz.top()) * s)) + reichweite);
    return {ganz.left() + links / s, ganz.top() + oben / s, (rechts - links) / s,
            (unten - oben) / s};
}

// Composites the layer over bereich (canvas coordinates), smoothly scaled. Qt hands large
// scaled blends to its thread pool; for a frame's small layers the hand-over costs more
// than the work, so bands of a few device rows go one by one.
void setzeAuf(QPainter& p, const QRectF& bereich, const QImage& bild) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Streifenbild::zeichne(p, bereich, bild, p.deviceTransform().mapRect(bereich));
    p.restore();
}

} // namespace

// The coverage comes from a pixel's distance to the outline (the outline's curvature is
// gentle at these sizes); the blur that follows evens out what differs from an exact area
// coverage.
void AuroraFuellung::ellipse(QImage& bild, QPointF mitte, double rx, double ry, QRgb farbe) {
    const int x0 = std::max(0, int(std::floor(mitte.x() - rx - 1)));
    const int x1 = std::min(bild.width() - 1, int(std::ceil(mitte.x() + rx + 1)));
    const int y0 = std::max(0, int(std::floor(mitte.y() - ry - 1)));
    const int y1 = std::min(bild.height() - 1, int(std::ceil(mitte.y() + ry + 1)));
    const double kx = 1 / rx, ky = 1 / ry;
    const qsizetype schritt = bild.bytesPerLine();
    std::uint8_t* bits = bild.bits();
    // Pixels a pixel and a half inside the outline are covered whole, as far outside
    // not at all: only the ring between needs its distance.
    const double innen = std::max(0.0, 1 - 1.5 / std::min(rx, ry));
    const double aussen = 1 + 1.5 / std::min(rx, ry);
    for (int y = y0; y <= y1; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bits + schritt * y);
        const double v = (y + 0.5 - mitte.y()) * ky;
        for (int x = x0; x <= x1; ++x) {
            const double u = (x + 0.5 - mitte.x()) * kx;
            const double r2 = u * u + v * v;
            if (r2 >= aussen * aussen) continue;
            std::uint32_t c = 255;
            if (r2 > innen * innen) {
                const double g = 2 * std::sqrt(u * u * kx * kx + v * v * ky * ky);
                const double deckung = std::clamp(0.5 - (r2 - 1) / g, 0.0, 1.0);
                c = std::uint32_t(deckung * 255 + 0.5);
                if (!c) continue;
            }
            const std::uint32_t quelle = c == 255 ? farbe : Pixelmathe::byteMal(farbe, c);
            z[x] = quelle + Pixelmathe::byteMal(z[x], 255 - (quelle >> 24));
        }
    }
}

void AuroraFuellung::male(QPainter& p, const QRectF& b, double t) const {
    if (!animiert) t = 0;
    const double w = b.width(), h = b.height();
    struct Fleck {
        int farbe;
        double deckkraft, x, y;
    };
    const Fleck flecken[3] = {
        {0, 0.30, w * (0.22 + 0.07 * std::sin(0.42 * t)), 0.42 * h},
        {2, 0.28, w * (0.55 + 0.09 * std::sin(0.31 * t + 2.1)), 0.62 * h},
        {3, 0.26, w * (0.82 + 0.06 * std::sin(0.37 * t + 4.2)), 0.40 * h},
    };
    const double unschaerfe = 18;
    // Blurred this wide the blobs need few pixels: a low-resolution layer, scaled up.
    const double s = Ebene::pixelProPunkt(p) * Ebene::aufloesungFuerUnschaerfe(p, unschaerfe);
    const QRectF bereich = ebenenBereich(b, s, unschaerfe);
    QImage bild(std::max(1, int(std::lround(bereich.width() * s))),
                std::max(1, int(std::lround(bereich.height() * s))),
                QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    Vektoreinheit::raeume();
    for (const Fleck& f : flecken) {
        const QPointF mitte = (QPointF(b.left() + f.x, b.top() + f.y) - bereich.topLeft()) * s;
        const QColor farbe = Farben::mitDeckkraft(aiFarben()[f.farbe], f.deckkraft);
        ellipse(bild, mitte, 75 * s, 35 * s, qPremultiply(farbe.rgba()));
    }
    Weichzeichner::weichzeichne(bild, unschaerfe * s);
    setzeAuf(p, bereich, bild);
}
