#pragma once

#include "Vokami/Overlays/HUD/HUDPalette.h"
#include "VokamiCore/Einstellungen/HUDStil.h"

#include <QString>

// Everything one frame of the HUD shows: the model's look at the frame's time with the
// progress of the running transitions. The HUD painter draws from this alone.
struct HUDBild {
    // The level visualisation: present while a dictation runs, faded by vizDeckkraft.
    bool vizAktiv = false;
    double vizDeckkraft = 0;
    HUDStil stil = HUDStil::energie;
    HUDPalette palette;
    double progress = 0; // morph value at the frame's time
    double level = 0;
    double t = 0; // seconds since 2001-01-01 UTC

    double groesse = 1.0; // scale of the 320 × 150 content about the window's centre

    // An overlay card with the progress of its transition (0 gone, 1 in place; a spring
    // may overshoot). Only cards with anteil > 0 are drawn.
    struct Karte {
        QString text;
        double anteil = 0;
    };
    Karte erfolg;
    Karte fehler;
    double sperre = 0; // opacity of the lock badge

    // No compositor: the HUD is an opaque plate and its materials are solid.
    bool solide = false;
};
