#pragma once

#include <QList>

// What one hotkey manager is to do on the main thread for one key event.
struct HotkeyAktion {
    enum class Art {
        tasteRunter,
        loslassen,
        toggle,
        ausloesen,
        // Another key went down while this modifier key was held: the key is a
        // combination's modifier, not a press of its own.
        andereTaste,
        // As andereTaste, and the combination is another hotkey's.
        fremderHotkey,
    };

    int manager = 0; // index in manager order: dictation, action, lock, raw text
    Art art = Art::tasteRunter;

    friend bool operator==(const HotkeyAktion&, const HotkeyAktion&) = default;
};
