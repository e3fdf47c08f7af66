#pragma once

#include <QString>
#include <QtGlobal>

// Names and symbols of keys over the stored virtual key codes (macOS numbering, see the
// key table of the platform layer). Command is the Super key on Linux. name, zeichen and
// kombiName give the form stored with a hotkey (German names, modifier symbols);
// anzeige gives what the interface shows, in its language with Linux key names.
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

// The hotkey as the interface shows it, in the run's interface language: a modifier key
// alone by its side ("Left Ctrl"), a combination as "Ctrl+Alt+Shift+Super+L", any other
// key by its Linux name ("Enter", "F9") or the character of a US layout.
QString anzeige(qint64 keyCode, quint64 modifiers, bool istModifierTaste);

} // namespace Tastennamen
