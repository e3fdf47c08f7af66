#pragma once

#include "VokamiCore/Texte/Tastennamen.h"

// Short names for the modifier flags in tables of key cases.
namespace Tastenflags {
inline constexpr quint64 S = Tastennamen::flagShift, C = Tastennamen::flagControl,
                         O = Tastennamen::flagOption, K = Tastennamen::flagCommand;
} // namespace Tastenflags
