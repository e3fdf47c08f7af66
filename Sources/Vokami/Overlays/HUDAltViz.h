#pragma once

#include "Vokami/Overlays/HUDPalette.h"
#include "VokamiCore/HUDStil.h"

#include <QBrush>
#include <QPen>
#include <QSizeF>

class QPainter;

// The canvas of the HUD styles other than "energie". Each frame draws the chosen style
// three times: into two blurred layers in which everything adds up (the glow), then crisp.
// A style is one drawing function, found by its raw value in zeichner(); the functions
// share the building blocks below and keep nothing between frames.
struct HUDAltViz {
    HUDStil stil = HUDStil::energie;
    double progress = 0; // 0 wave shape, 1 ring shape; unclamped
    double level = 0;    // clamped to 0…1.4 before drawing
    double t = 0;        // animation time in seconds
    HUDPalette palette;

    // One pass of a style: target, canvas size, clamped level, the pass's line-width factor
    // and opacity factor. Reads progress, t and palette from the canvas.
    using Zeichner = void (*)(const HUDAltViz& viz, QPainter& p, QSizeF groesse, double level,
                              double breit, double hell);

    // The drawing function of a style, looked up by its raw value; nullptr draws nothing
    // (so "energie", and a style whose function is not registered, stay transparent).
    static Zeichner zeichner(HUDStil stil);

    void male(QPainter& p, QSizeF groesse) const;

    struct Durchgang {
        double unschaerfe; // 0: crisp, on the canvas itself
        double breit;
        double hell;
    };
    static constexpr Durchgang durchgaenge[3] = {{16, 5.2, 0.55}, {5, 3.2, 0.75}, {0, 1.7, 1.0}};

    // Shared building blocks of the styles.
    static double geklemmterPegel(double level); // NaN and below 0 → 0, above 1.4 → 1.4
    static double geformt(double lambda);        // λ^0.85
    static double radius(QSizeF g);              // min(w, h)·0.5 − 14
    static double atmen(double t);               // sin(1.6·t)·0.5 + 0.5
    static double huelle(double u);              // sin(π·u)^1.3
    QPointF morph(QPointF welle, QPointF ring) const;
    // The lane gradient from (0, 0) to (w, 0) with opacity o in a pass of factor hell.
    QBrush laneVerlauf(QSizeF g, double hell, double o) const;
    // Round-capped, round-joined stroke of the given width.
    static QPen strich(const QBrush& pinsel, double breite);
    void glowPunkt(QPainter& p, QPointF mitte, double r, double a, double hell) const;
    void zentrumGlow(QPainter& p, QPointF mitte, double g, double k) const;
};
