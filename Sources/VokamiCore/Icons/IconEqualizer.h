#pragma once

#include <QPainterPath>
#include <QRectF>

// Three slider lines, each with a round knob.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconEqualizer {
    static QPainterPath path(const QRectF& r);
};
