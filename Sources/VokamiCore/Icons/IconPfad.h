#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

// The path elements the icon shapes are built from, in grid units mapped through
// IconRaster. Arcs, circles and rounded rectangles each start a subpath of their own, so
// no stray line joins them to the point before.
namespace IconPfad {

// A rounded rectangle: origin and size scale per axis, and so does the corner.
void rundesRechteck(QPainterPath& p, double x, double y, double b, double h, double ecke,
                    const QRectF& r);
// A rounded rectangle whose corner is the grid radius (mean of both sides), as the
// achievement icons draw them: the corners stay round in a stretched rectangle.
void rundesRechteckMittel(QPainterPath& p, double x, double y, double b, double h, double ecke,
                          const QRectF& r);
// A circle: centre through punkt, radius through radius, so it stays round.
void kreis(QPainterPath& p, double cx, double cy, double radius, const QRectF& r);
// An arc from vonGrad to bisGrad through increasing angles, measured from +x towards +y
// (clockwise on screen, as y grows downwards).
void bogen(QPainterPath& p, double cx, double cy, double radius, double vonGrad, double bisGrad,
           const QRectF& r);
// A closed polygon.
void polygon(QPainterPath& p, std::initializer_list<QPointF> punkte, const QRectF& r);

} // namespace IconPfad
