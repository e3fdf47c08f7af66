#pragma once

#include <QPainterPath>
#include <QRectF>

// Two sheets: a rounded front sheet and the visible corner of a sheet behind it, whose
// two ends are short stubs that round caps turn into rounded ends.
// A shape on the 24-unit grid of IconRaster: geometry only, to be stroked by the caller.
struct IconCopy {
    static QPainterPath path(const QRectF& r);
};
