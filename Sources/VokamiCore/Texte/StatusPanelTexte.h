#pragma once

#include "VokamiCore/Verarbeitung/AppZustand.h"

#include <QString>

// Text operations of the status panel.
namespace StatusPanelTexte {

// Text key of the state's label ("status.bereit", ...).
QString statusLabel(AppZustand zustand);

// Trimmed; longer than `max` user-perceived characters: the first `max` of them, blanks at
// their ends dropped, then "…".
QString kuerze(const QString& text, int max);

} // namespace StatusPanelTexte
