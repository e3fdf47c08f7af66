#pragma once

#include <QPainterPath>
#include <QRectF>

// A four-pointed sparkle, one closed outline; the default achievement picture.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconFunkeVier {
    static QPainterPath path(const QRectF& r);
};
