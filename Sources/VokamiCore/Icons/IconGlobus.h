#pragma once

#include <QPainterPath>
#include <QRectF>

// A globe: outline, equator and two meridians.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconGlobus {
    static QPainterPath path(const QRectF& r);
};
