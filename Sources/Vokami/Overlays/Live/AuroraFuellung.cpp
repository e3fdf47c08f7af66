#include "Vokami/Overlays/Live/AuroraFuellung.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Raster/Scheibe.h"
#include "Vokami/Malen/Raster/Streifenbild.h"
#include "Vokami/Malen/Raster/Weichzeichner.h"
#include "Vokami/Overlays/Live/AIFarben.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    for (const Fleck& f : flecken) {
        const QPointF mitte = (QPointF(b.left() + f.x, b.top() + f.y) - bereich.topLeft()) * s;
        const QColor farbe = Farben::mitDeckkraft(aiFarben()[f.farbe], f.deckkraft);
        Scheibe::ellipse(bild, mitte, 75 * s, 35 * s, Scheibe::flach(farbe));
    }
    Weichzeichner::weichzeichne(bild, unschaerfe * s);
    setzeAuf(p, bereich, bild);
}
