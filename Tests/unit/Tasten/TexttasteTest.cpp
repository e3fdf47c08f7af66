/*
 * Checks which keys may serve as a hotkey, given a key code and the held modifiers. A hotkey is
 * swallowed, so a key that types or edits text is refused on its own and with Shift, and accepted
 * once Ctrl, Alt or Super is added. Keys without a text function, such as F9 or a lone Control,
 * are accepted as they are.
 */
#include "VokamiCore/Tasten/Texttaste.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include "Hilfen/Tastenflags.h"

#include <gtest/gtest.h>

namespace {

using namespace Tastenflags;

struct TastenFall {
    const char* name;
    qint64 keyCode;
    quint64 modifiers;
    bool erlaubt;
};

// Code 0 is the A key, not a missing key. Codes from 0x1000 up are not decided as a block: 0x1000
// + 164 is accepted, while 0x1000 + 131, 135 and 179 are refused.
const TastenFall faelle[] = {
    {"A", 0, 0, false},
    {"Z", 6, 0, false},
    {"7", 26, 0, false},
    {"Punkt", 47, 0, false},
    {"ISO-Taste links von Z", 10, 0, false},
    {"Leertaste", 49, 0, false},
    {"Return", 36, 0, false},
    {"Tab", 48, 0, false},
    {"Ziffernblock 0", 82, 0, false},
    {"Ziffernblock Enter", 76, 0, false},
    {"Ziffernblock Klammer", 0x1000 + 179, 0, false},
    {"Umschalt+A tippt ein A", 0, S, false},
    {"Strg+A", 0, C, true},
    {"Alt+Leertaste", 49, O, true},
    {"Super+Umschalt+L", 37, S | K, true},
    {"F9", 101, 0, true},
    // Keys that edit text: taken alone they would be swallowed in every editor.
    {"Rücktaste", 51, 0, false},
    {"Entf", 117, 0, false},
    {"Pfeil links", 123, 0, false},
    {"Pfeil hoch", 126, 0, false},
    {"Pos1", 115, 0, false},
    {"Ende", 119, 0, false},
    {"Bild auf", 116, 0, false},
    {"Bild ab", 121, 0, false},
    {"Escape", 53, 0, false},
    {"Umschalt+Pfeil rechts markiert", 124, S, false},
    {"Strg+Rücktaste", 51, C, true},
    {"Alt+Pfeil hoch", 126, O, true},
    {"Super+Entf", 117, K, true},
    {"Einfg schaltet das Überschreiben um", 114, 0, false},
    {"Umschalt+Einfg fügt ein", 114, S, false},
    {"Strg+Einfg", 114, C, true},
    {"Einfügen-Taste", 0x1000 + 135, 0, false},
    {"Rückgängig-Taste", 0x1000 + 131, 0, false},
    {"Linke Strg", 59, 0, true},
    {"Medientaste", 0x1000 + 164, 0, true},
};

TEST(Texttaste, Tabelle) {
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Texttaste::alsHotkeyErlaubt(f.keyCode, f.modifiers), f.erlaubt);
    }
}

} // namespace
