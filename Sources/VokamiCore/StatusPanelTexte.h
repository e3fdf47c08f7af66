#pragma once

#include <QString>

// Text operations of the status panel.
namespace StatusPanelTexte {

// Trimmed; longer than `max` user-perceived characters: the first `max` of them, blanks at
// their ends dropped, then "…".
QString kuerze(const QString& text, int max);

} // namespace StatusPanelTexte
