#pragma once

#include "Vokami/Overlays/HUD/HUDPalette.h"

#include <QGradient>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <array>

class QPainter;
class Zwischenbild;

// The default HUD style "energie": three glowing wave lines that morph into three
// wobbling rings. A pure drawing of its fields and the canvas size.
struct EnergyViz {
    double progress = 0; // 0 wave look, 1 ring look; unclamped
    double level = 0;    // smoothed audio level; unclamped
    double t = 0;        // animation time in seconds
    HUDPalette palette;

    struct Lage {
        double freq, speed, mult, ph, dir;
    };
    static constexpr Lage lagen[3] = {
        {0.03, 2.2, 1.0, 0.0, 1.0},
        {0.046, -1.6, 0.62, 1.3, -1.0},
        {0.02, 3.0, 0.42, 2.6, 1.0},
    };
    static constexpr int punkte = 151;

    using Linien = std::array<QPolygonF, 3>;

    // Centre glow, blurred glow pass, crisp pass. The centre glow changes only with the
    // morph and the palette: with a Zwischenbild it is drawn once for a still morph.
    void male(QPainter& p, QSizeF groesse, Zwischenbild* glutBild = nullptr) const;
    // The three lines once, stroked with the lane gradient, with the pass's line-width and
    // opacity factors.
    void zeichne(QPainter& p, QSizeF groesse, double breit, double hell) const;
    // Point j (0…150) of line i, as drawn.
    QPointF punkt(QSizeF groesse, int i, int j) const;
    // All points of the three lines (the same for every pass of a frame).
    Linien linien(QSizeF groesse) const;
    // The lane gradient's stops for a pass of opacity factor hell.
    QGradientStops verlauf(double hell) const;
};
