#pragma once

#include <QPainterPath>
#include <QRectF>

// A gear wheel: one closed outline of eight flattened teeth (120 steps of 3°) and a
// hub circle in its middle.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconZahnrad {
    static QPainterPath path(const QRectF& r);
};
