#pragma once

#include <QPainterPath>
#include <QRectF>

// A speech bubble with its tail at the lower left and two lines of text.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconSprechblase {
    static QPainterPath path(const QRectF& r);
};
