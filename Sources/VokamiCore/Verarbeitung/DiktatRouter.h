#pragma once

#include "VokamiCore/Verarbeitung/DiktatPlan.h"
#include "VokamiCore/Verarbeitung/ModusKern.h"

#include <QString>

// Decides what a finished transcript becomes. Pure; any thread.
namespace DiktatRouter {

// The longest selection, in characters, that can be edited by voice.
inline constexpr qsizetype maxMarkiertLaenge = 8000;

// `markiert` is the selection when the recording started (empty: none or unreadable).
// Payloads carry the transcript untrimmed; only the selection is trimmed.
DiktatPlan plane(const QString& roh, ModusKern modus, const QString& markiert);

} // namespace DiktatRouter
