#pragma once

#include "Vokami/Overlays/Live/WortBand.h"

#include <QList>

// One frame of the live pill: the capsule's transition, the band's words at the frame's
// time and the look chosen in the settings.
struct LiveBoxBild {
    double kapsel = 1; // insertion transition: 0 gone, 1 in place (opacity, scale from 0.9)
    QList<WortBandEintrag> woerter;
    bool leer = true; // the model has no words (leaving ones may still fade)
    double zeit = 0;
    bool aiAktiv = true;
    bool auroraAktiv = true;
    // Still, solid glass: under the render harness, or without a compositor.
    bool solide = false;
};
