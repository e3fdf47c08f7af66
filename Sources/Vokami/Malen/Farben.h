#pragma once

#include <QColor>

#include <algorithm>

// Small colour helpers shared by the painters.
namespace Farben {

// An sRGB colour from components in 0…1.
inline QColor srgb(double r, double g, double b, double deckkraft = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(std::clamp(deckkraft, 0.0, 1.0)));
}

// The colour with its opacity multiplied by faktor (like Color.opacity(x)).
inline QColor mitDeckkraft(QColor farbe, double faktor) {
    farbe.setAlphaF(float(std::clamp(farbe.alphaF() * faktor, 0.0, 1.0)));
    return farbe;
}

// Fully transparent (Color.clear).
inline QColor klar() {
    return QColor(0, 0, 0, 0);
}

// How opaque the glass fills are: dark enough that secondary text keeps a contrast of
// 4.5:1 however light the desktop behind the glass is.
inline constexpr double glasDeckkraft = 0.9;

// Secondary text (captions, labels, times) on the dark glass and solid surfaces: opaque,
// so its contrast does not depend on what shows through.
inline QColor nebentext() {
    return srgb(0.66, 0.66, 0.68);
}

} // namespace Farben
