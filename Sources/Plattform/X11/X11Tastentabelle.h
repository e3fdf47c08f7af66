#pragma once

#include <QtGlobal>

// The one table between X11 keycodes (evdev code + 8) and the stored virtual key codes.
// Keys by position: Super is command, Alt is option. A Linux key without a counterpart
// gets 0x1000 + its evdev code, so every X11 keycode has a code and maps back.
namespace X11Tastentabelle {

inline constexpr qint64 eigenerBereich = 0x1000;

// -1 for keycodes outside 8..255.
qint64 virtuellerCode(int x11Keycode);
// 0 when the code names no X11 key.
int x11Keycode(qint64 virtuellerCode);

} // namespace X11Tastentabelle
