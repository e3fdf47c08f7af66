#pragma once

#include <QString>

// What the key listener needs to know of one hotkey manager: its hotkey and its kind.
// An immutable copy of all four lives on the listener thread.
struct HotkeyRegel {
    enum class Art {
        normal,      // press and release (single modifier key, plain key) or toggle (combination)
        nurToggle,   // the hands-free lock hotkey: toggles, only with lockPerTaste
        nurAusloesen // the raw-text hotkey: fires once per press of its combination
    };

    qint64 keyCode = -1; // negative: matches nothing
    quint64 modifiers = 0;
    bool istModifierTaste = false;
    Art art = Art::normal;
    QString name; // for log lines only

    friend bool operator==(const HotkeyRegel&, const HotkeyRegel&) = default;
};
