#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <memory>

// A transparent offscreen layer over a rectangle of the canvas (like a drawing layer of a
// canvas): painted in canvas coordinates, optionally blurred and masked, then composited
// onto the target as one image. A layer that is only going to be blurred may be kept at a
// lower resolution (aufloesung < 1): the blur hides the difference and costs far less.
class Ebene {
public:
    Ebene(const QRectF& bereich, double pixelProPunkt, double aufloesung = 1.0);
    ~Ebene();
    Ebene(const Ebene&) = delete;
    Ebene& operator=(const Ebene&) = delete;

    // A painter in canvas coordinates, antialiased; valid until blur, mask or setzeAuf.
    QPainter& maler();

    // Gaussian-like blur with the given radius in canvas points (taken as the deviation).
    void weichzeichne(double radius);

    // Multiplies every pixel by the opacity of the brush at that point (a gradient mask).
    void maskiere(const QBrush& maske);

    // Composites the layer onto the target (in the target's canvas coordinates).
    void setzeAuf(QPainter& ziel,
                  QPainter::CompositionMode modus = QPainter::CompositionMode_SourceOver,
                  double deckkraft = 1.0);

    const QImage& bild();

    // Device pixels per canvas point of a painter (its scale and the device's pixel ratio).
    static double pixelProPunkt(const QPainter& p);

    // The resolution a layer blurred by this radius needs: low for wide blurs.
    static double aufloesungFuerUnschaerfe(double radius, double pixelProPunkt);

private:
    void beende();

    QRectF bereich_;
    double massstab_; // image pixels per canvas point
    QImage bild_;
    std::unique_ptr<QPainter> maler_;
};
