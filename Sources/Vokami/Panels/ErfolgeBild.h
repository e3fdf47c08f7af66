#pragma once

#include "Vokami/Malen/Farben.h"
#include "Vokami/Panels/ErfolgKachel.h"
#include "VokamiCore/Statistik/StatistikWerte.h"

#include <QRectF>

// Everything the achievements window draws at one moment; the painter reads nothing else.
struct ErfolgeBild {
    StatistikWerte werte;
    ErfolgKachel::Stand stand;
    QColor akzent = Farben::srgb(0.49, 0.84, 1.0);
    bool still = false;  // render mode: tall card, no close button, no scrolling, no pulse
    bool solide = false; // no compositor, or a still render
    double scroll = 0;
    double eingang = 1;
    double statistikAn = 1;
    double statistikAtem = 1;
    double puls = 0;
    bool hoverSchliessen = false;
    // The part of the window to paint, when the rest is still on screen; null: all. Tiles
    // outside it are skipped, so a pulse costs only what it repaints.
    QRectF bereich;
};
