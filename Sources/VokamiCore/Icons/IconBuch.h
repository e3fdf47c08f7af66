#pragma once

#include <QPainterPath>
#include <QRectF>

// An open book seen from the front: both pages and the spine.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconBuch {
    static QPainterPath path(const QRectF& r);
};
