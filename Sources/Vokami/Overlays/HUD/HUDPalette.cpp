/*
 * Builds the HUD's colours from one accent: the accent is split into hue, saturation and
 * brightness, each derived colour shifts these a little, and the result is turned back into RGB.
 * Shifted values are clamped or wrapped on the way, so a bright or red accent cannot leave the
 * valid range.
 */
#include "Vokami/Overlays/HUD/HUDPalette.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"

#include <algorithm>
#include <cmath>

namespace {

struct Hsb {
    double h = 0, s = 0, b = 0;
};

// HSB (HSV) of an sRGB colour, hue as a fraction of the circle; grey has hue 0.
Hsb zuHsb(const QColor& c) {
    const double r = c.redF(), g = c.greenF(), bl = c.blueF();
    const double max = std::max({r, g, bl});
    const double min = std::min({r, g, bl});
    const double d = max - min;
    Hsb e;
    e.b = max;
    // Black has no maximum to divide by and gets saturation 0.
    e.s = max > 0 ? d / max : 0;
    if (d > 0) {
        double h;
        // The strongest channel picks the third of the circle, the other two the place in it. With
        // red strongest and more blue than green the result is negative: (1, 0, 0.5) gives −0.5 /
        // 6 ≈ −0.083, wrapped to 0.917.
        if (max == r)
            h = (g - bl) / d;
        else if (max == g)
            h = 2 + (bl - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        if (h < 0) h += 1;
        e.h = h;
    }
    return e;
}

QColor ausHsb(double h, double s, double b) {
    h = h - std::floor(h);
    const double sektor = h * 6;
    // The remainder catches a hue that rounding has lifted to exactly 1: sector 6 is sector 0
    // again.
    const int i = int(std::floor(sektor)) % 6;
    const double f = sektor - std::floor(sektor);
    // Within a sector one channel stays at b, one at the low p, and the third falls (q) or rises
    // (t) with f.
    const double p = b * (1 - s), q = b * (1 - s * f), t = b * (1 - s * (1 - f));
    double r = 0, g = 0, bl = 0;
    switch (i) {
    case 0:
        r = b, g = t, bl = p;
        break;
    case 1:
        r = q, g = b, bl = p;
        break;
    case 2:
        r = p, g = b, bl = t;
        break;
    case 3:
        r = p, g = q, bl = b;
        break;
    case 4:
        r = t, g = p, bl = b;
        break;
    default:
        r = b, g = p, bl = q;
        break;
    }
    // The result is opaque, so an accent's transparency survives in rand alone.
    return QColor::fromRgbF(float(r), float(g), float(bl), 1.0f);
}

double klemme(double x) {
    return std::max(std::min(x, 1.0), 0.0);
}

// The truncating remainder by 1: hues just past the full circle wrap round.
double wickle(double x) {
    return x - std::trunc(x);
}

} // namespace

HUDPalette::HUDPalette()
    : HUDPalette(HexFarbe::farbe(QStringLiteral("#4FB4FF"))) {}

HUDPalette::HUDPalette(const QColor& akzent)
    : rand(akzent) {
    // An invalid colour has no sRGB form: derive from the system blue, keep rand as given.
    const QColor basis = akzent.isValid() ? akzent.toRgb() : QColor::fromRgbF(0.0f, 0.478f, 1.0f);
    const Hsb a = zuHsb(basis);
    // For "#4FB4FF" (saturation about 0.69, brightness 1) mitte gets 0.55 and hell 0.28; their
    // brightness is clamped back to 1, so only the paling shows.
    mitte = ausHsb(wickle(a.h), klemme(a.s * 0.8), klemme(a.b + 0.12));
    hell = ausHsb(wickle(a.h), klemme(a.s * 0.4), klemme(a.b + 0.32));
    glow1 = ausHsb(wickle(a.h), klemme(a.s), klemme(a.b));
    // A hue of 0.98 becomes 1.02 and wraps to 0.02.
    glow2 = ausHsb(wickle(a.h + 0.04), klemme(a.s * 0.9), klemme(a.b + 0.05));
}

QGradientStops HUDPalette::laneStopps(double deckkraft) const {
    using Farben::mitDeckkraft;
    return Verlauf::gleichmaessig({mitDeckkraft(rand, deckkraft * 0.85),
                                   mitDeckkraft(mitte, deckkraft), mitDeckkraft(hell, deckkraft),
                                   mitDeckkraft(mitte, deckkraft),
                                   mitDeckkraft(rand, deckkraft * 0.85)});
}
