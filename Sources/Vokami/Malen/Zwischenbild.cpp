#include "Vokami/Malen/Zwischenbild.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

void Zwischenbild::male(QPainter& ziel, const QRectF& bereich, const Schluessel& schluessel,
                        const std::function<void(QPainter&)>& zeichne) {
    if (ziel.opacity() < 1 || ziel.hasClipping() ||
        ziel.compositionMode() != QPainter::CompositionMode_SourceOver) {
        zeichne(ziel);
        return;
    }
    const QTransform t = ziel.deviceTransform();
    const QRect geraet = t.mapRect(bereich).toAlignedRect();
    if (geraet.isEmpty()) return;
    // The image's own transform: the target's, moved by whole device pixels. Within the
    // image everything falls on the same pixel grid as on the target.
    const QTransform lage = t * QTransform::fromTranslate(-geraet.left(), -geraet.top());
    if (bild_.isNull() || bild_.size() != geraet.size() || lage != lage_ ||
        schluessel != schluessel_) {
        if (bild_.size() != geraet.size())
            bild_ = QImage(geraet.size(), QImage::Format_ARGB32_Premultiplied);
        bild_.fill(Qt::transparent);
        QPainter m(&bild_);
        m.setRenderHints(ziel.renderHints());
        m.setTransform(lage);
        zeichne(m);
        lage_ = lage;
        schluessel_ = schluessel;
        ++erneuerungen_;
    }
    // Copy in device pixels: an untransformed blend, far cheaper than drawing the parts.
    // Qt hands large blends to its thread pool, which for a frame's small images costs
    // more than the blend; bands of a few rows stay on this thread.
    ziel.save();
    const double dpr = ziel.device() ? ziel.device()->devicePixelRatioF() : 1.0;
    ziel.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    constexpr int band = 32;
    for (int y = 0; y < bild_.height(); y += band) {
        const QRect streifen(0, y, bild_.width(), std::min(band, bild_.height() - y));
        ziel.drawImage(geraet.topLeft() + streifen.topLeft(), bild_, streifen);
    }
    ziel.restore();
}
