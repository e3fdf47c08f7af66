#pragma once

#include <QPainterPath>
#include <QRectF>

// A trophy: cup, two handles, stem, base and the foot under the stem.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconPokal {
    static QPainterPath path(const QRectF& r);
};
