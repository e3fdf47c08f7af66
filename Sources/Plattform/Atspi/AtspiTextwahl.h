#pragma once

#include <QString>

// Selecting text in another application through libatspi, so that what the program pastes
// next replaces it. Not thread-safe (neither is libatspi): only the accessibility worker
// thread calls this.
namespace AtspiTextwahl {
// Selects the whole text of the focused element in that application's active window, when
// the element is editable and holds exactly `erwartet`. True once the toolkit took the
// request; a browser may apply it a moment later.
bool waehleGanz(qint64 pid, const QString& erwartet);
} // namespace AtspiTextwahl
