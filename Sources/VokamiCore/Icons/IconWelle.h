#pragma once

#include <QPainterPath>
#include <QRectF>

// Five upright level bars centred on the middle line.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconWelle {
    static QPainterPath path(const QRectF& r);
};
