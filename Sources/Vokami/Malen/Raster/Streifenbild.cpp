/*
 * Both overloads cut the device region into bands of 16 rows, map each band back to painter
 * coordinates and repeat the whole drawImage under that clip. The second narrows or skips bands by
 * the column spans and hands over to the first where it can't use them. Save and restore around
 * each band keep the caller's clip from shrinking band by band.
 */
#include "Vokami/Malen/Raster/Streifenbild.h"

#include <algorithm>
#include <cmath>

namespace Streifenbild {

void zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRectF& geraet) {
    constexpr int band = 16;
    const QTransform t = ziel.deviceTransform();
    // Under rotation or shear a device row is no rectangle in painter coordinates, so the band
    // clip would not fit it; a region of one band or less gains nothing from cutting.
    if (t.type() > QTransform::TxScale || geraet.height() <= band) {
        ziel.drawImage(bereich, bild);
        return;
    }
    const QTransform zurueck = t.inverted();
    for (double y = std::floor(geraet.top()); y < geraet.bottom(); y += band) {
        const QRectF streifen(geraet.left() - 1, y, geraet.width() + 2, band);
        ziel.save();
        ziel.setClipRect(zurueck.mapRect(streifen), Qt::IntersectClip);
        ziel.drawImage(bereich, bild);
        ziel.restore();
    }
}

void zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRectF& geraet,
             const std::vector<std::pair<int, int>>& spannen) {
    constexpr int band = 16;
    const QTransform t = ziel.deviceTransform();
    // The loop below indexes spannen by image row, so it needs exactly one entry per row.
    if (t.type() > QTransform::TxScale || bild.isNull() || int(spannen.size()) != bild.height()) {
        zeichne(ziel, bereich, bild, geraet);
        return;
    }
    // Image pixels per device pixel along each axis, and where the image starts there.
    const QRectF bildImGeraet = t.mapRect(bereich);
    const double sx = bild.width() / bildImGeraet.width();
    const double sy = bild.height() / bildImGeraet.height();
    const QTransform zurueck = t.inverted();
    // Smooth scaling blends each device pixel from the image pixels around its centre:
    // two image pixels of margin hold every one that can reach it.
    constexpr int reichweite = 2;
    for (double y = std::floor(geraet.top()); y < geraet.bottom(); y += band) {
        // With 100 image rows over 50 device rows from 0, sy is 2: the band at y = 16 reads rows
        // 30 to 66, margin included.
        const int von = std::max(0, int(std::floor((y - bildImGeraet.top()) * sy)) - reichweite);
        const int bis = std::min(bild.height() - 1,
                                 int(std::ceil((y + band - bildImGeraet.top()) * sy)) + reichweite);
        int links = bild.width(), rechts = -1;
        for (int zeile = von; zeile <= bis; ++zeile) {
            // A clear row given as (width, -1) changes neither bound; any other first > last pair
            // can only widen the band, never lose a pixel.
            links = std::min(links, spannen[std::size_t(zeile)].first);
            rechts = std::max(rechts, spannen[std::size_t(zeile)].second);
        }
        if (rechts < links) continue;
        const double x0 = std::max(geraet.left() - 1,
                                   std::floor(bildImGeraet.left() + (links - reichweite) / sx));
        // rechts is the last filled column itself, so its right edge lies at rechts + 1.
        const double x1 = std::min(geraet.right() + 1,
                                   std::ceil(bildImGeraet.left() + (rechts + 1 + reichweite) / sx));
        if (x1 <= x0) continue;
        ziel.save();
        ziel.setClipRect(zurueck.mapRect(QRectF(x0, y, x1 - x0, band)), Qt::IntersectClip);
        ziel.drawImage(bereich, bild);
        ziel.restore();
    }
}

} // namespace Streifenbild
