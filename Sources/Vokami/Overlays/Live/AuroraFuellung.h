#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QImage;
class QPainter;

// The drifting colour fill inside the live capsules: three blurred ellipses of the AI
// colours. It does not clip itself; the displays clip it to their capsule.
struct AuroraFuellung {
    bool animiert = true;

    // Fills the given space; t is ignored (taken as 0) when not animated.
    void male(QPainter& p, const QRectF& bereich, double t) const;

    // One blob before the blur: an ellipse in one premultiplied colour laid over the image
    // (source over), centre and radii in image pixels, clipped to the image. A pixel's
    // coverage comes from its distance to the outline; whole inside, none outside.
    static void ellipse(QImage& bild, QPointF mitte, double rx, double ry, QRgb farbe);
};
