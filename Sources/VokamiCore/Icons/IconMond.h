#pragma once

#include <QPainterPath>
#include <QRectF>

// A crescent moon with its horns to the right.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconMond {
    static QPainterPath path(const QRectF& r);
};
