#pragma once

#include <QPainterPath>
#include <QRectF>

// A lightning bolt drawn as one closed outline.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconBolt {
    static QPainterPath path(const QRectF& r);
};
