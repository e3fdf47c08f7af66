#pragma once

#include "VokamiCore/Tasten/Modifier.h"

#include <QtGlobal>

// One key press or release as the hotkey classifiers see it. A modifier key reports a
// modifier change, every other key down/up; press and release always come from the
// event itself, never from the held flags (with both Control keys held, releasing one is
// a release).
struct Tastenereignis {
    enum class Typ { runter, hoch, modifierRunter, modifierHoch };

    Typ typ = Typ::runter;
    qint64 keyCode = -1;
    // Modifiers held after this event, reduced to Modifier::maske.
    quint64 modifiers = 0;
    // modifierHoch: no other key went down while this one was held (a tap of it alone).
    bool allein = true;

    static Typ typFuer(qint64 keyCode, bool gedrueckt) {
        if (Modifier::istModifierTaste(keyCode))
            return gedrueckt ? Typ::modifierRunter : Typ::modifierHoch;
        return gedrueckt ? Typ::runter : Typ::hoch;
    }
};
