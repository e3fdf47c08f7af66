#pragma once

#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

// The canvas of the HUD styles other than "energie". Each frame draws the chosen style
// three times: into two blurred layers in which everything adds up (the glow), then crisp.
// A style is one drawing function, found by its raw value in zeichner().
struct HUDAltViz : HUDStilLeinwand {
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

private:
    void maleDurchgaenge(QPainter& p, QSizeF groesse) const;
};
