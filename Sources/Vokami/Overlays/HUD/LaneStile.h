#pragma once

#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// The styles that spread their wave along the whole width like a signal on a lane:
// "perlen" (a swinging thread with pulsing beads), "ekg" (a scrolling heartbeat with an
// echo) and "kaskade" (falling streaks). Each drawing function has the canvas's Zeichner
// signature; the geometry functions give the points the drawing uses.
struct LaneStile {
    static void zeichnePerlen(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                              double breit, double hell);
    static void zeichneEkg(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                           double breit, double hell);
    static void zeichneKaskade(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                               double breit, double hell);

    static constexpr int perlenPunkte = 91;
    static constexpr int perlen = 22;
    // The thread's morphed point at lane position u.
    static QPointF perlenPunkt(const HUDStilLeinwand& v, QSizeF g, double level, double u);

    struct Bump {
        double mitte, breite, gewicht;
    };
    static constexpr Bump bumps[5] = {{0.15, 0.05, 0.16},
                                      {0.42, 0.03, -0.22},
                                      {0.5, 0.026, 1.0},
                                      {0.58, 0.034, -0.3},
                                      {0.75, 0.06, 0.24}};
    static constexpr int ekgPunkte = 171;
    // The heartbeat at a phase in [0, 1).
    static double schlag(double x);
    static double ekgPhase(double t, double u, double versatz);
    static QPointF ekgPunkt(const HUDStilLeinwand& v, QSizeF g, double level, double u,
                            double versatz);
    // Lane positions in [0, 1] where the first trace peaks (at most three).
    static QList<double> ekgSpitzen(double t);

    static constexpr int tropfen = 24;
    struct Tropfen {
        QPointF schwanz, kopf;
        double fade = 0;
        double radius = 0; // of the head's glow dot
    };
    static Tropfen kaskadeTropfen(const HUDStilLeinwand& v, QSizeF g, double level, int j);
};
