/*
 * Draws one vertical line for each pair of entries in two parallel arrays.
 */
#include "VokamiCore/Icons/IconWelle.h"

#include "VokamiCore/Icons/IconRaster.h"
#include <array>
#include <cstddef>

QPainterPath IconWelle::path(const QRectF& r) {
    QPainterPath p;
    const auto pt = [&](double x, double y) { return IconRaster::punkt(x, y, r); };
    const auto linie = [&](double x0, double y0, double x1, double y1) {
        p.moveTo(pt(x0, y0));
        p.lineTo(pt(x1, y1));
    };
    constexpr std::array<double, 5> positionen{4, 8, 12, 16, 20};
    // Needs an entry for each position, as positionen alone bounds the loop. Length 11 at x 8 runs
    // from y 6.5 to 17.5.
    constexpr std::array<double, 5> laengen{5, 11, 16, 9, 4};
    for (std::size_t i = 0; i < positionen.size(); ++i)
        linie(positionen[i], 12 - laengen[i] / 2, positionen[i], 12 + laengen[i] / 2);
    return p;
}
