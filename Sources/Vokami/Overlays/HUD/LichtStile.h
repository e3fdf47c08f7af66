#pragma once

#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include <QPointF>
#include <QSizeF>

// The styles that draw light: "strahlen" (a fan of rays that opens to a full circle) and
// "prisma" (a turning triangle that a beam enters and five rays leave; it becomes a ring).
// Each drawing function has the canvas's Zeichner signature.
struct LichtStile {
    static void zeichneStrahlen(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                                double breit, double hell);
    static void zeichnePrisma(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                              double breit, double hell);

    static constexpr int strahlen = 17;
    struct Strahl {
        QPointF von, bis;
        double profil = 0; // 0 for the outermost rays, 1 for the middle one
    };
    static double reichweite(double L, double B);
    static Strahl strahl(const HUDStilLeinwand& v, QSizeF g, double level, int i);

    static double dreieckRadius(double L, double B);
    // The point at the fraction s of the way around the triangle of radius T.
    static QPointF dreieckPunkt(double t, QPointF mitte, double T, double s);
    static constexpr int umrissPunkte = 37;
    static QPointF umrissPunkt(const HUDStilLeinwand& v, QSizeF g, double level, int i);
    static QPointF eintritt(const HUDStilLeinwand& v, QSizeF g, double level);
    static QPointF austritt(const HUDStilLeinwand& v, QSizeF g, double level);
    static constexpr int prismaStrahlen = 5;
    // Start and end of outgoing ray k.
    static Strahl prismaStrahl(const HUDStilLeinwand& v, QSizeF g, double level, int k);
};
