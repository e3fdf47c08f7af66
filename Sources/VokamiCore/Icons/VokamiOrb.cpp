/*
 * Computes the logo as a circle and five line segments from a fixed table of grid positions and
 * heights.
 */
#include "VokamiCore/Icons/VokamiOrb.h"

namespace {
struct Balken {
    double x, hoehe;
};
constexpr Balken balkenRaster[5] = {{6.6, 4.0}, {9.3, 7.5}, {12.0, 10.0}, {14.7, 7.5}, {17.4, 4.0}};
} // namespace

VokamiOrb VokamiOrb::in(const QRectF& r) {
    const auto punkt = [&](double gx, double gy) {
        return QPointF(r.left() + gx / 24.0 * r.width(), r.top() + gy / 24.0 * r.height());
    };
    VokamiOrb orb;
    // Half the mean side times 9.5 / 12: a 24 by 24 rectangle gives 9.5.
    const double radius = (r.width() + r.height()) * (9.5 / 24.0) * 0.5;
    const QPointF mitte = r.center();
    orb.kreis = QRectF(mitte.x() - radius, mitte.y() - radius, 2 * radius, 2 * radius);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& b = balkenRaster[i];
        // Each bar is centred on y 12: a height of 7.5 runs from 8.25 to 15.75.
        orb.balken[i] = QLineF(punkt(b.x, 12 - b.hoehe / 2), punkt(b.x, 12 + b.hoehe / 2));
    }
    return orb;
}
