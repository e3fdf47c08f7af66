#pragma once

#include <QColor>
#include <QGradientStops>

// The five colours every HUD drawing style uses, derived from one accent colour.
struct HUDPalette {
    QColor rand;  // the accent itself: outer ends of line gradients
    QColor mitte; // paler and brighter: middle of gradients, halos, the lock badge
    QColor hell;  // near white: the bright centre of gradients and dots
    QColor glow1; // inner colour of centre glows
    QColor glow2; // outer colour of centre glows, a little further round the hue circle

    // The palette of the default accent "#4FB4FF".
    HUDPalette();
    explicit HUDPalette(const QColor& akzent);

    // The stops of the gradient the styles' lines take across the canvas width (edge, middle,
    // bright centre, middle, edge), at an opacity.
    QGradientStops laneStopps(double deckkraft) const;

    friend bool operator==(const HUDPalette&, const HUDPalette&) = default;
};
