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

} // namespace Farben
