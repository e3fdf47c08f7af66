#pragma once

#include <QList>

// What one hotkey manager is to do on the main thread for one key event.
struct HotkeyAktion {
    enum class Art { tasteRunter, loslassen, toggle, ausloesen };

    int manager = 0; // index in manager order: dictation, action, lock, raw text
    Art art = Art::tasteRunter;

    friend bool operator==(const HotkeyAktion&, const HotkeyAktion&) = default;
};
