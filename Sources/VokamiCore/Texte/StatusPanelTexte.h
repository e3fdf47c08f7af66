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

// The line saying the settings were not saved, in the run's interface language: the step
// that failed ("schreiben: No space left on device") or a read-only file told in words; the
// system's own message stays as it is.
QString speicherfehler(const QString& grund);

} // namespace StatusPanelTexte
