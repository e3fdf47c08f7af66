#pragma once

#include <QPainterPath>
#include <QRectF>

// A quill leaning towards the lower left: outline, shaft and writing end.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconFeder {
    static QPainterPath path(const QRectF& r);
};
