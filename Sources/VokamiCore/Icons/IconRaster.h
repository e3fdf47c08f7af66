#pragma once

#include <QPointF>
#include <QRectF>

// The 24-unit grid of the icon shapes laid over any rectangle: points scale per axis,
// lengths (radii) by the mean of both sides, so circles stay round in a stretched
// rectangle. A negative side counts by its magnitude from the smaller edge.
namespace IconRaster {

QPointF punkt(double x, double y, const QRectF& r);
double radius(double laenge, const QRectF& r);

} // namespace IconRaster
