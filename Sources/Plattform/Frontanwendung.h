#pragma once

#include "Plattform/FrontFenster.h"

#include <memory>
#include <optional>
#include <vector>

// Which application the user works in: the active window and its owner. Any thread.
class Frontanwendung {
public:
    virtual ~Frontanwendung() = default;
    virtual std::optional<FrontFenster> aktiv() = 0;
    // The managed top-level windows of a process, in the window manager's list order.
    virtual std::vector<FrontFenster> fensterVon(qint64 pid) = 0;
    // Every managed top-level window.
    virtual std::vector<FrontFenster> fenster() = 0;
    // Asks the window politely to close (WM_DELETE_WINDOW); false when it takes no such
    // request or is gone.
    virtual bool schliesse(quint64 fenster) = 0;
};

// Linux: X11Frontanwendung (_NET_ACTIVE_WINDOW, WM_CLASS, _NET_WM_PID).
std::unique_ptr<Frontanwendung> erzeugeFrontanwendung();
