#pragma once

#include "Plattform/FokusElement.h"
#include "Plattform/Seitenlesung.h"

#include <optional>

struct _AtspiAccessible;

// Reads of the accessibility tree with libatspi. Not thread-safe (neither is libatspi):
// only the accessibility worker thread calls these.
namespace AtspiLeser {
// The focused element in the active window of the application with this process id
// (0: of whichever application has an active window).
std::optional<FokusElement> fokus(qint64 pid);
// The text of the showing web or document frame in that application's active window.
Seitenlesung dokumenttext(qint64 pid);
// The active window of that application (a reference the caller gives back with
// g_object_unref), nullptr when it has none.
_AtspiAccessible* fensterVon(qint64 pid);
// The focused element in that application's active window, as fokus() finds it (a
// reference the caller gives back with g_object_unref), nullptr when there is none.
_AtspiAccessible* fokussiertVon(qint64 pid);
} // namespace AtspiLeser
