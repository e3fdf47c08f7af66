#include "VokamiCore/Tasten/Texttaste.h"

#include "VokamiCore/Tasten/Modifier.h"

namespace Texttaste {

namespace {

// Linux keys without a virtual key code are numbered 0x1000 + their evdev code.
constexpr qint64 ohneCode = 0x1000;

} // namespace

bool tipptText(qint64 keyCode) {
    // 0…50: the letters, digits and punctuation of the main block, the ISO key left of
    // Z (10), Return (36), Tab (48), Space (49) and the key left of 1 (50).
    if (keyCode >= 0 && keyCode <= 50) return true;
    switch (keyCode) {
    case 65: // keypad . , * + / Enter - =
    case 67:
    case 69:
    case 75:
    case 76:
    case 78:
    case 81:
    case 82: // keypad 0…9
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 91:
    case 92:
    case 93: // JIS yen, underscore and keypad comma
    case 94:
    case 95:
    case ohneCode + 118: // keypad ±, comma and parentheses
    case ohneCode + 121:
    case ohneCode + 179:
    case ohneCode + 180:
        return true;
    default:
        return false;
    }
}

bool bearbeitetText(qint64 keyCode) {
    switch (keyCode) {
    case 51:  // Backspace
    case 53:  // Escape
    case 114: // Insert (Help on Apple keyboards): toggles overwrite
    case 115: // Home
    case 116: // Page Up
    case 117: // Delete
    case 119: // End
    case 121: // Page Down
    case 123: // arrows: left, right, down, up
    case 124:
    case 125:
    case 126:
    case ohneCode + 101: // Linefeed, Undo, Paste, Cut, Redo
    case ohneCode + 131:
    case ohneCode + 135:
    case ohneCode + 137:
    case ohneCode + 182:
        return true;
    default:
        return false;
    }
}

bool alsHotkeyErlaubt(qint64 keyCode, quint64 modifiers) {
    if (!tipptText(keyCode) && !bearbeitetText(keyCode)) return true;
    constexpr quint64 ohneText =
        Tastennamen::flagControl | Tastennamen::flagOption | Tastennamen::flagCommand;
    return (modifiers & ohneText) != 0;
}

} // namespace Texttaste
