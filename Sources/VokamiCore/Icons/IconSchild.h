#pragma once

#include <QPainterPath>
#include <QRectF>

// A shield outline with a keyhole inside (the data-protection mode's icon).
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconSchild {
    static QPainterPath path(const QRectF& r);
};
