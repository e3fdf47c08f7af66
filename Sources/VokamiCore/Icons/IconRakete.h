#pragma once

#include <QPainterPath>
#include <QRectF>

// A rocket pointing up: body, window, two fins and its trail.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconRakete {
    static QPainterPath path(const QRectF& r);
};
