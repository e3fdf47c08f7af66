#pragma once

#include <QPainterPath>
#include <QRectF>

// A stack of three flat bars, each shifted a little.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconStapel {
    static QPainterPath path(const QRectF& r);
};
