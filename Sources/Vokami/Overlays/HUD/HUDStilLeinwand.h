#pragma once

#include "Vokami/Overlays/HUD/HUDPalette.h"
#include "VokamiCore/Einstellungen/HUDStil.h"

#include <QBrush>
#include <QList>
#include <QSizeF>

#include <cmath>
#include <functional>
#include <vector>

class QPainter;

// What the HUD styles other than "energie" draw on: the frame's state and the building
// blocks the styles share. A style is one drawing function of this canvas; it keeps nothing
// between frames.
struct HUDStilLeinwand {
    HUDStil stil = HUDStil::energie;
    double progress = 0; // 0 wave shape, 1 ring shape; unclamped
    double level = 0;    // clamped to 0…1.4 before drawing
    double t = 0;        // animation time in seconds
    HUDPalette palette;

    // The lines a style draws in each of its passes, made by mache once for the frame's
    // style, state and canvas size (and again should the canvas be drawn in another).
    using Linien = std::vector<QList<QPointF>>;
    const Linien& linien(QSizeF g, double level, const std::function<void(Linien&)>& mache) const;
    struct Linienvorrat {
        HUDStil stil = HUDStil::energie;
        double t = std::nan(""), progress = 0, level = 0;
        QSizeF g;
        Linien linien;
    };
    mutable Linienvorrat linienvorrat; // kept by linien() only

    // One pass of a style: target, canvas size, clamped level, the pass's line-width factor
    // and opacity factor. Reads progress, t and palette from the canvas.
    using Zeichner = void (*)(const HUDStilLeinwand& viz, QPainter& p, QSizeF groesse, double level,
                              double breit, double hell);

    static double geklemmterPegel(double level); // NaN and below 0 → 0, above 1.4 → 1.4
    static double geformt(double lambda);        // λ^0.85
    static double radius(QSizeF g);              // min(w, h)·0.5 − 14
    static double atmen(double t);               // sin(1.6·t)·0.5 + 0.5
    static double huelle(double u);              // sin(π·u)^1.3
    QPointF morph(QPointF welle, QPointF ring) const;
    QGradientStops laneStopps(double hell, double o) const;
    // A round-capped, round-joined polyline of the given width in the lane gradient with
    // opacity o in a pass of factor hell.
    void laneLinie(QPainter& p, const QList<QPointF>& punkte, QSizeF g, double hell, double o,
                   double breite, bool geschlossen = false) const;
    // The closed polygon through umriss filled with a linear gradient through evenly spaced
    // colours, from von to bis.
    void fuelle(QPainter& p, const QList<QPointF>& umriss, QPointF von, QPointF bis,
                const QList<QColor>& farben) const;
    void glowPunkt(QPainter& p, QPointF mitte, double r, double a, double hell) const;
    void zentrumGlow(QPainter& p, QPointF mitte, double g, double k) const;
    // A disc of radius g around mitte in a radial gradient through evenly spaced colours.
    void kreisVerlauf(QPainter& p, QPointF mitte, double g, const QList<QColor>& farben) const;
};
