#include "VokamiCore/Tasten/Modifier.h"

namespace Modifier {

bool istModifierTaste(qint64 keyCode) {
    return keyCode >= 54 && keyCode <= 63;
}

quint64 bitFuer(qint64 keyCode) {
    switch (keyCode) {
    case 54:
    case 55:
        return command;
    case 56:
    case 60:
        return shift;
    case 58:
    case 61:
        return option;
    case 59:
    case 62:
        return control;
    default:
        return 0;
    }
}

} // namespace Modifier
