#pragma once

#include <QPainterPath>
#include <QRectF>

// A shield outline with a check mark inside.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconShield {
    static QPainterPath path(const QRectF& r);
    // The shield outline alone, shared with IconSchild.
    static QPainterPath umriss(const QRectF& r);
};
