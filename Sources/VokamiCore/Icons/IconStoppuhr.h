#pragma once

#include <QPainterPath>
#include <QRectF>

// A stopwatch: face, button, stem and two hands.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconStoppuhr {
    static QPainterPath path(const QRectF& r);
};
