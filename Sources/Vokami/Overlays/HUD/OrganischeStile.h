#pragma once

#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// The soft, living styles: "flamme" (eight tongues rising from a base line or pointing out
// of a ring) and "nebel" (six drifting nodes, each in a cloud of light). Each drawing
// function has the canvas's Zeichner signature.
struct OrganischeStile {
    static void zeichneFlamme(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                              double breit, double hell);
    static void zeichneNebel(const HUDStilLeinwand& v, QPainter& p, QSizeF g, double level,
                             double breit, double hell);

    static constexpr int flammen = 8;
    static constexpr int kantenPunkte = 13;
    struct Zunge {
        QPointF wurzel, spitze;
        QPointF richtung; // unit vector, or (0, 0) when the direction vanishes
        QList<QPointF> links, rechts;
        double flackern = 0;
    };
    static QPointF basisPunkt(const HUDStilLeinwand& v, QSizeF g, double u);
    static Zunge zunge(const HUDStilLeinwand& v, QSizeF g, double level, int k);

    static constexpr int knoten = 6;
    static QPointF knotenPunkt(const HUDStilLeinwand& v, QSizeF g, int i);
};
