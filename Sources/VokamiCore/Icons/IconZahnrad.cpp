/*
 * Traces the gear as a curve around the centre whose radius swings between 4.95 and 7.25 grid
 * units, then adds the hub.
 */
#include "VokamiCore/Icons/IconZahnrad.h"

#include "VokamiCore/Icons/IconPfad.h"
#include "VokamiCore/Icons/IconRaster.h"

#include <cmath>
#include <numbers>

QPainterPath IconZahnrad::path(const QRectF& r) {
    QPainterPath p;
    const QPointF c = IconRaster::punkt(12, 12, r);
    const double r0 = IconRaster::radius(6.1, r);
    const double a = IconRaster::radius(1.15, r);
    p.moveTo(c.x() + r0 + a, c.y());
    for (int k = 1; k <= 120; ++k) {
        const double t = double(k) / 120.0 * 2.0 * std::numbers::pi;
        // Eight periods per turn make eight teeth of 15 steps. The sign is split off below because
        // pow yields NaN for a negative base with a fractional exponent.
        const double cs = std::cos(8 * t);
        // An exponent below 1 widens the tips and roots against a plain cosine.
        const double s = cs > 0 ? std::pow(cs, 0.7) : -std::pow(-cs, 0.7);
        const double rho = r0 + a * s;
        p.lineTo(c.x() + rho * std::cos(t), c.y() + rho * std::sin(t));
    }
    p.closeSubpath();
    IconPfad::kreis(p, 12, 12, 2.5, r);
    return p;
}
