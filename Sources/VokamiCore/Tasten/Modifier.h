#pragma once

#include "VokamiCore/Texte/Tastennamen.h"

#include <QtGlobal>

// Modifier keys and bits as hotkey matching sees them. Only shift, control, option (Alt)
// and command (Super) take part; Caps Lock, fn and every other bit never do.
namespace Modifier {
inline constexpr quint64 maske = Tastennamen::flagShift | Tastennamen::flagControl |
                                 Tastennamen::flagOption | Tastennamen::flagCommand;

// Keys that report as a modifier change rather than as key down/up: both Commands,
// Shifts, Options and Controls, Caps Lock (57) and fn (63).
bool istModifierTaste(qint64 keyCode);
// The bit a held modifier key contributes to the held modifiers; 0 for Caps Lock, fn and
// every other key.
quint64 bitFuer(qint64 keyCode);
} // namespace Modifier
