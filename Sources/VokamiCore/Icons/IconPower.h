#pragma once

#include <QPainterPath>
#include <QRectF>

// The power symbol: an open ring with an upright stroke through its gap.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconPower {
    static QPainterPath path(const QRectF& r);
};
