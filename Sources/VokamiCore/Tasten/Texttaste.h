#pragma once

#include <QtGlobal>

// Keys that type text (letters, digits, punctuation, space, Return, Tab and the keypad's
// characters) and keys that edit it (Backspace, Delete, Insert, the arrows, Home, End, Page
// Up and Down, Escape, and the Undo, Redo, Cut, Paste and Linefeed keys). Alone (or with Shift
// alone, which still types or selects) such a key would be taken from every application on the
// desktop, so it is a hotkey only with Control, Alt or Super held; function, modifier and other
// keys may stand alone.
namespace Texttaste {

bool tipptText(qint64 keyCode);
bool bearbeitetText(qint64 keyCode);
// Whether the key with these modifier bits may become a hotkey.
bool alsHotkeyErlaubt(qint64 keyCode, quint64 modifiers);

} // namespace Texttaste
