#pragma once

#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// The styles built around the canvas centre in both shapes: "iris" (a pupil with nine
// fibres that curl into arcs), "galaxie" (two spiral arms of stars) and "orbit" (a sun with
// three tilted orbits). Each drawing function has the canvas's Zeichner signature.
struct KreisStile {
    static void zeichneIris(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                            double breit, double hell);
    static void zeichneGalaxie(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                               double breit, double hell);
    static void zeichneOrbit(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                             double breit, double hell);

    static constexpr int fasern = 9;
    static constexpr int faserPunkte = 17;
    // Pupil size: 23 points at rest down to 8 when loud.
    static double pupille(double L, double B);
    // The morphed points of fibre n.
    static QList<QPointF> faser(const HUDStilLeinwand& v, QSizeF g, double level, int n);

    static constexpr int sterneProArm = 44;
    // Where star i of arm 0 or 1 stands.
    static QPointF stern(const HUDStilLeinwand& v, QSizeF g, double level, int arm, int i);

    struct Bahn {
        double radiusFaktor, tempo, phase, neigung;
    };
    static constexpr Bahn bahnen[3] = {
        {0.55, 1.15, 0.0, 0.5}, {0.75, -0.85, 2.1, -0.35}, {0.95, 0.65, 4.2, 1.2}};
    static constexpr int bahnPunkte = 73;
    static constexpr int spur = 12;
    // The point at angle θ on orbit k.
    static QPointF bahnPunkt(const HUDStilLeinwand& v, QSizeF g, int k, double theta);
    // Angle of body b (0 or 1) of orbit k.
    static double koerperWinkel(const HUDStilLeinwand& v, double level, int k, int b);
    // The lag of trail dot m behind its body, towards where the body comes from.
    static double nachlauf(int k, int m);
};
