#pragma once

#include <QPainterPath>
#include <QRectF>

// A flame with an inner tongue, its tip at the top.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconFlamme {
    static QPainterPath path(const QRectF& r);
};
