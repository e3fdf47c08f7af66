#pragma once

#include "Plattform/FrontFenster.h"

#include <optional>
#include <vector>

struct _XDisplay;

// Window queries shared by the injector thread and the front-application reader. Each
// caller passes its own connection; nothing here keeps state.
namespace X11Fenster {
// Installs (once per process) an Xlib error handler that records instead of exiting, so
// a window that vanishes mid-query is just absent.
void installiereFehlerbehandlung();

// _NET_ACTIVE_WINDOW, else the top-level window holding the input focus; 0: none.
quint64 aktives(_XDisplay* d);
std::optional<FrontFenster> beschreibe(_XDisplay* d, quint64 fenster);
// _NET_CLIENT_LIST (stacking order from the window manager), else the root's children.
std::vector<quint64> verwaltete(_XDisplay* d);
} // namespace X11Fenster
