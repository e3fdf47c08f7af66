#pragma once

#include <QPainterPath>
#include <QRectF>

// A clock face with two hands.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconHistory {
    static QPainterPath path(const QRectF& r);
};
