#pragma once

#include "Plattform/UiSteuerung.h"

// Walks over the focused window of another application for the agent's UI tools: the
// operable elements with their labels (depth first, parents before children, down to
// depth 12), and the clickable ones (down to depth 14). Not thread-safe (neither is
// libatspi): only the accessibility worker thread calls these.
namespace AXBaum {
UiLesung sammle(qint64 pid, int hoechstens);
UiSuche finde(qint64 pid, const QString& text);
UiDruck druecke(qint64 pid, const UiElement& element);
} // namespace AXBaum
