#include "Vokami/Malen/Ebene.h"

#include "Vokami/Malen/Weichzeichner.h"

#include <cmath>

Ebene::Ebene(const QRectF& bereich, double pixelProPunkt, double aufloesung)
    : bereich_(bereich)
    , massstab_(pixelProPunkt * aufloesung) {
    const QSize groesse(std::max(1, int(std::ceil(bereich.width() * massstab_))),
                        std::max(1, int(std::ceil(bereich.height() * massstab_))));
    bild_ = QImage(groesse, QImage::Format_ARGB32_Premultiplied);
    bild_.fill(Qt::transparent);
}

Ebene::~Ebene() = default;

QPainter& Ebene::maler() {
    if (!maler_) {
        maler_ = std::make_unique<QPainter>(&bild_);
        maler_->setRenderHint(QPainter::Antialiasing);
        maler_->setRenderHint(QPainter::SmoothPixmapTransform);
        maler_->scale(massstab_, massstab_);
        maler_->translate(-bereich_.topLeft());
    }
    return *maler_;
}

void Ebene::beende() {
    maler_.reset();
}

void Ebene::weichzeichne(double radius) {
    beende();
    Weichzeichner::weichzeichne(bild_, radius * massstab_);
}

void Ebene::maskiere(const QBrush& maske) {
    QPainter& p = maler();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(bereich_, maske);
    p.restore();
    beende();
}

void Ebene::setzeAuf(QPainter& ziel, QPainter::CompositionMode modus, double deckkraft) {
    beende();
    ziel.save();
    ziel.setCompositionMode(modus);
    ziel.setOpacity(ziel.opacity() * deckkraft);
    ziel.setRenderHint(QPainter::SmoothPixmapTransform);
    ziel.drawImage(bereich_, bild_);
    ziel.restore();
}

const QImage& Ebene::bild() {
    beende();
    return bild_;
}

double Ebene::aufloesungFuerUnschaerfe(double radius, double pixelProPunkt) {
    // About three pixels of deviation keep a blur smooth after scaling back up.
    const double pixel = radius * pixelProPunkt;
    if (pixel <= 6) return 1.0;
    return std::clamp(3.0 / pixel, 0.25, 1.0);
}

double Ebene::pixelProPunkt(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    const double flaeche = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    return flaeche > 0 ? std::sqrt(flaeche) : 1.0;
}
