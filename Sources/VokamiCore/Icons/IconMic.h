#pragma once

#include <QPainterPath>
#include <QRectF>

// A microphone: a rounded capsule, the arc of its holder below it and a short stand.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconMic {
    static QPainterPath path(const QRectF& r);
};
