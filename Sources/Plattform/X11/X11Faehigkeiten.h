#pragma once

#include <QByteArray>

// What an X server offers this program, asked over a short connection of its own: the
// extensions global keys and typing need, and whether the window manager tells which
// window is active. Any thread; blocks for a few round trips.
struct X11Faehigkeiten {
    bool verbunden = false;
    bool xinput21 = false; // XInput 2.1 or later
    bool xtest = false;
    bool aktivesFenster = false; // root _NET_SUPPORTED lists _NET_ACTIVE_WINDOW

    // display: as DISPLAY names it; empty means this process's DISPLAY.
    static X11Faehigkeiten pruefe(const QByteArray& display = {});
};
