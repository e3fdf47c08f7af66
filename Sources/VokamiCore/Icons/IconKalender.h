#pragma once

#include <QPainterPath>
#include <QRectF>

// A calendar sheet with two binding rings and one marked day.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconKalender {
    static QPainterPath path(const QRectF& r);
};
