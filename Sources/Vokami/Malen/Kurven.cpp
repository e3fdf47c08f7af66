#include "Vokami/Malen/Kurven.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kurven {
namespace {

// y of the Bézier curve with control points (x1, y1), (x2, y2) at the given x.
double bezier(double x1, double y1, double x2, double y2, double x) {
    x = std::clamp(x, 0.0, 1.0);
    const auto kurve = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    const auto steigung = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
    };
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double fehler = kurve(x1, x2, t) - x;
        if (std::abs(fehler) < 1e-7) break;
        const double d = steigung(x1, x2, t);
        if (std::abs(d) < 1e-6) break;
        t = std::clamp(t - fehler / d, 0.0, 1.0);
    }
    // Bisection finishes what Newton could not (flat ends of the curve).
    double lo = 0, hi = 1;
    for (int i = 0; i < 30 && std::abs(kurve(x1, x2, t) - x) > 1e-7; ++i) {
        t = (lo + hi) / 2;
        (kurve(x1, x2, t) < x ? lo : hi) = t;
    }
    return kurve(y1, y2, t);
}

} // namespace

double smoothstep(double p) {
    p = std::clamp(p, 0.0, 1.0);
    return p * p * (3 - 2 * p);
}

double easeInOut(double x) {
    return bezier(0.42, 0, 0.58, 1, x);
}

double easeOut(double x) {
    return bezier(0, 0, 0.58, 1, x);
}

double Feder::wert(double t) const {
    if (!(t > 0)) return 0;
    const double w0 = 2 * std::numbers::pi / std::max(antwort, 1e-3);
    const double z = std::max(daempfung, 0.0);
    if (z < 1) {
        const double wd = w0 * std::sqrt(1 - z * z);
        return 1 - std::exp(-z * w0 * t) * (std::cos(wd * t) + z * w0 / wd * std::sin(wd * t));
    }
    if (z == 1) return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double s = std::sqrt(z * z - 1);
    const double r1 = -w0 * (z - s);
    const double r2 = -w0 * (z + s);
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

double Feder::dauer() const {
    const double w0 = 2 * std::numbers::pi / std::max(antwort, 1e-3);
    const double z = std::max(daempfung, 0.05);
    // The slowest decay rate: ζω₀ up to critical damping, the slower real root beyond it;
    // the envelope falls below a thousandth after ln(1000) over that rate.
    const double rate = z <= 1 ? z * w0 : w0 * (z - std::sqrt(z * z - 1));
    return std::log(1000.0) / rate;
}

} // namespace Kurven
