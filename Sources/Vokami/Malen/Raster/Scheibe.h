#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRgb>

#include <vector>

class QImage;
class QPainter;

// Filled ellipses by pixel code of our own: a pixel's coverage comes from its distance to
// the outline (whole inside, none outside). A frame's many small glow dots cost Qt a path,
// its flattening and a rasterizer pass each, and a large gradient disc a hand-over to its
// thread pool; this costs the pixels.
namespace Scheibe {

// Premultiplied colours from the centre (first) to the rim (last), evenly spaced over the
// radius: one for a flat fill.
using Farben = std::vector<QRgb>;

// One colour.
Farben flach(const QColor& farbe);
// A radial gradient through evenly spaced colours, interpolated premultiplied as Qt's
// gradients are.
Farben radial(const QList<QColor>& farben);

// An ellipse over the image (ARGB32 premultiplied), source over or added (plus), clipped to
// the image, at an opacity (as a painter's); centre and radii in image pixels.
void ellipse(QImage& bild, QPointF mitte, double rx, double ry, const Farben& farben,
             bool plus = false, double deckkraft = 1.0);

// Where the painter draws on an image with no clip, no rotation and source over or plus,
// draws the disc (centre and radius in the painter's coordinates) straight into it and says
// true; elsewhere draws nothing and says false.
bool direkt(QPainter& p, QPointF mitte, double r, const Farben& farben);

// Whether direkt() draws on this painter.
bool kannDirekt(const QPainter& p);

} // namespace Scheibe
