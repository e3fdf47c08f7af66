#pragma once

#include <QPainterPath>
#include <QRectF>

// A circular back arrow: a ring open at the bottom and an arrow head at its
// upper left.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconRueckpfeil {
    static QPainterPath path(const QRectF& r);
};
