#include "Vokami/Malen/Zwischenbild.h"

#include <QPainter>

#include <algorithm>

void Zwischenbild::male(QPainter& ziel, const QRectF& bereich, const Schluessel& schluessel,
                        const std::function<void(QPainter&)>& zeichne, double deckkraft) {
    if (deckkraft <= 0) return;
    if (ziel.opacity() < 1 || ziel.hasClipping() ||
        ziel.compositionMode() != QPainter::CompositionMode_SourceOver) {
        ziel.save();
        ziel.setOpacity(ziel.opacity() * std::min(deckkraft, 1.0));
        zeichne(ziel);
        ziel.restore();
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
        m.end();
        lage_ = lage;
        schluessel_ = schluessel;
        findeTeile();
        ++erneuerungen_;
    }
    // Copy in device pixels: an untransformed blend, far cheaper than drawing the parts.
    // Qt hands large blends to its thread pool, which for a frame's small images costs
    // more than the blend; the parts are bands of a few rows, which stay on this thread.
    // Without a world transform a painter still maps through its device's own part: the
    // pixel ratio and, for a child widget painted into its window's buffer, the child's
    // place there. geraet already holds both, so that part is taken out again.
    ziel.save();
    ziel.resetTransform();
    ziel.setTransform(QTransform::fromTranslate(geraet.left(), geraet.top()) *
                      ziel.deviceTransform().inverted());
    if (deckkraft < 1) ziel.setOpacity(deckkraft);
    for (const QRect& teil : teile_)
        ziel.drawImage(teil.topLeft(), bild_, teil);
    ziel.restore();
}

void Zwischenbild::findeTeile() {
    // Rows are taken eight at a time; columns clear over all eight rows split them where
    // the clear stretch is wide enough to be worth another copy. Bands whose parts line up
    // are joined, up to the band height Qt keeps on the painting thread.
    constexpr int zeilen = 8, luecke = 16, band = 32;
    teile_.clear();
    const int w = bild_.width(), h = bild_.height();
    std::vector<bool> belegt(static_cast<std::size_t>(w));
    std::vector<std::pair<int, int>> laeufe, vorige;
    std::size_t vorigeAb = 0; // where the previous band's parts start in teile_
    for (int y0 = 0; y0 < h; y0 += zeilen) {
        const int y1 = std::min(h, y0 + zeilen);
        std::fill(belegt.begin(), belegt.end(), false);
        for (int y = y0; y < y1; ++y) {
            const auto* z = reinterpret_cast<const QRgb*>(bild_.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (z[x]) belegt[std::size_t(x)] = true;
        }
        laeufe.clear();
        for (int x = 0; x < w; ++x) {
            if (!belegt[std::size_t(x)]) continue;
            if (!laeufe.empty() && x - laeufe.back().second <= luecke)
                laeufe.back().second = x + 1;
            else
                laeufe.push_back({x, x + 1});
        }
        const bool anschluss = !laeufe.empty() && laeufe == vorige &&
                               teile_[vorigeAb].bottom() + 1 == y0 &&
                               teile_[vorigeAb].height() + (y1 - y0) <= band;
        if (anschluss) {
            for (std::size_t i = vorigeAb; i < teile_.size(); ++i)
                teile_[i].setBottom(y1 - 1);
            continue;
        }
        vorigeAb = teile_.size();
        for (const auto& [von, bis] : laeufe)
            teile_.push_back(QRect(von, y0, bis - von, y1 - y0));
        vorige = laeufe;
    }
}
