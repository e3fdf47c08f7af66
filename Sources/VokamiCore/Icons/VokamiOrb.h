#pragma once

#include <QLineF>
#include <QRectF>

#include <array>

// The logo as geometry: a circle with five vertical bars like a small level meter, on a
// 24-unit grid stretched over the given rectangle. The circle stays round (its radius is
// taken from the mean side); the bars follow the rectangle. Callers stroke it.
struct VokamiOrb {
    QRectF kreis;                   // bounding square of the circle
    std::array<QLineF, 5> balken{}; // each from top to bottom

    static VokamiOrb in(const QRectF& r);
};
