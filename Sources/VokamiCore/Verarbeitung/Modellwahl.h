#pragma once

#include "VokamiCore/Verarbeitung/Aufgabe.h"

#include <QString>

#include <optional>
#include <utility>

namespace Modellwahl {
// (backend, modell) of a task; an override wins whatever the task and mode.
std::pair<QString, QString>
backendUndModell(Aufgabe aufgabe, bool dsgvo,
                 const std::optional<std::pair<QString, QString>>& override = std::nullopt);
} // namespace Modellwahl
