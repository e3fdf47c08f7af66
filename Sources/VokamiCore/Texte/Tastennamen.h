#pragma once

#include <QString>
#include <QtGlobal>

// Names and symbols of keys over the stored virtual key codes (macOS numbering, see the
// key table of the platform layer). Command is the Super key on Linux: spelled-out names
// say "Super", the symbols keep ⌘.
namespace Tastennamen {

inline constexpr quint64 flagShift = 0x20000;
inline constexpr quint64 flagControl = 0x40000;
inline constexpr quint64 flagOption = 0x80000;
inline constexpr quint64 flagCommand = 0x100000;

// The German name of a hotkey key ("Linke Strg"); others "Taste <code>".
QString name(quint16 keyCode, bool istModifier);
// The key's symbol on a US layout ("L", "↩"); others "Taste <code>".
QString zeichen(quint16 keyCode);
// The modifier flag a modifier key sets; control for every code not in the table.
quint64 flag(quint16 keyCode);
// "⌃⌥⇧⌘" (in this order, as set) followed by the key's symbol.
QString kombiName(quint16 keyCode, quint64 modifiers);

} // namespace Tastennamen
