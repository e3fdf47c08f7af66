/*
 * Maps key codes to modifier bits; left and right keys share one bit, so matching by bits cannot
 * tell the sides apart.
 */
#include "VokamiCore/Tasten/Modifier.h"

namespace Modifier {

bool istModifierTaste(qint64 keyCode) {
    return keyCode >= 54 && keyCode <= 63;
}

quint64 bitFuer(qint64 keyCode) {
    switch (keyCode) {
    case 54:
    case 55:
        return Tastennamen::flagCommand;
    case 56:
    case 60:
        return Tastennamen::flagShift;
    case 58:
    case 61:
        return Tastennamen::flagOption;
    case 59:
    case 62:
        return Tastennamen::flagControl;
    default:
        // Codes 57 and 63 pass istModifierTaste yet land here, so holding them adds nothing to a
        // combination.
        return 0;
    }
}

} // namespace Modifier
