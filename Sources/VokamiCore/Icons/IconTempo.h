#pragma once

#include <QPainterPath>
#include <QRectF>

// A gauge: the upper half of a circle with a needle and a hub (the fast mode's icon).
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconTempo {
    static QPainterPath path(const QRectF& r);
};
