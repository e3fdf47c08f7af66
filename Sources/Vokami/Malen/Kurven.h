#pragma once

// Timing curves of the animations: a painter gets the elapsed time and turns it into
// progress with one of these, so every frame is a function of time alone.
namespace Kurven {

// 0 at 0, 1 at 1, flat at both ends; p is clamped to 0…1.
double smoothstep(double p);

// Cubic Bézier timing curves through (0, 0) and (1, 1); x is clamped to 0…1.
double easeInOut(double x); // control points (0.42, 0), (0.58, 1)
double easeOut(double x);   // control points (0, 0), (0.58, 1)

// A damped spring from 0 to 1 given by its response (seconds per oscillation of the
// undamped spring) and damping fraction (1 = critically damped).
struct Feder {
    double antwort = 0.55;
    double daempfung = 0.825;

    // Position after the given seconds; 0 before the start, may overshoot 1.
    double wert(double sekunden) const;
    // Seconds after which the spring is at rest within a thousandth.
    double dauer() const;
};

} // namespace Kurven
