#include "Vokami/Malen/Raster/Streifenbild.h"

#include <cmath>

namespace Streifenbild {

void zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRectF& geraet) {
    constexpr int band = 16;
    const QTransform t = ziel.deviceTransform();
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

} // namespace Streifenbild
