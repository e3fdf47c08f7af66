#pragma once

#include <QColor>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QList>
#include <QRadialGradient>

// Gradients with evenly spaced colour stops, as the surfaces specify them.
namespace Verlauf {

// Stops at 0, 1/(n−1), …, 1. A fully transparent stop takes the colour of its neighbour at
// zero opacity, so fading to "clear" never darkens through black.
QGradientStops gleichmaessig(const QList<QColor>& farben);

QLinearGradient linear(QPointF von, QPointF bis, const QList<QColor>& farben);

// From radius 0 at the centre to the given radius; beyond it the last colour continues.
QRadialGradient radial(QPointF mitte, double radius, const QList<QColor>& farben);

// An angular gradient that starts at startGrad (degrees from +x towards +y, i.e. clockwise
// on screen) and runs clockwise. QConicalGradient runs counter-clockwise, so the stops are
// mirrored.
QConicalGradient konisch(QPointF mitte, double startGrad, const QList<QColor>& farben);

} // namespace Verlauf
