#pragma once

#include <QtGlobal>

// Modifier bits of stored hotkeys and key events (virtual key-code numbering): shift,
// control, option (Alt) and command (Super). Caps Lock, fn and every other bit never
// take part in matching.
namespace Modifier {
inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
inline constexpr quint64 maske = shift | control | option | command;

// Keys that report as a modifier change rather than as key down/up: both Commands,
// Shifts, Options and Controls, Caps Lock (57) and fn (63).
bool istModifierTaste(qint64 keyCode);
// The bit a held modifier key contributes to the held modifiers; 0 for Caps Lock, fn and
// every other key.
quint64 bitFuer(qint64 keyCode);
} // namespace Modifier
