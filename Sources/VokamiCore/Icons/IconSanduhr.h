#pragma once

#include <QPainterPath>
#include <QRectF>

// An hourglass narrowing to its waist in the middle.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconSanduhr {
    static QPainterPath path(const QRectF& r);
};
