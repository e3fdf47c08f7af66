#pragma once

#include "Plattform/Fensterlage.h"

#include <QByteArray>

class QSocketNotifier;

// The front application's windows, on a connection of its own (xcb, so a window that
// vanishes while we read it is only a failed request). Under a window manager that
// supports EWMH full screen, the application is the PID of _NET_ACTIVE_WINDOW, its
// windows come from _NET_CLIENT_LIST and full screen is their _NET_WM_STATE_FULLSCREEN.
// Without one, the front window is the top-level window holding the input focus, judged
// by its size. A change of _NET_ACTIVE_WINDOW is reported at once.
class X11Fensterlage final : public Fensterlage {
    Q_OBJECT
public:
    // display: X display name; empty means $DISPLAY.
    explicit X11Fensterlage(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11Fensterlage() override;

    Vordergrund vordergrund() override;

private:
    struct Verbindung;
    void leseEreignisse();

    std::unique_ptr<Verbindung> x_;
    QSocketNotifier* melder_ = nullptr;
};
