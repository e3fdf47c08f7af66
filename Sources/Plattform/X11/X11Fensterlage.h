#pragma once

#include "Plattform/Fensterlage.h"

#include <QByteArray>

#include <vector>

class QSocketNotifier;

// The front application's windows, on a connection of its own (xcb, so a window that
// vanishes while we read it is only a failed request). Under a window manager that
// supports EWMH full screen, the application is the PID of _NET_ACTIVE_WINDOW, its
// windows come from _NET_CLIENT_LIST and full screen is their _NET_WM_STATE_FULLSCREEN.
// Without one, the front window is the top-level window holding the input focus, judged
// by its size. Under such a window manager every change a look depends on is reported:
// the active window, the client list, the window manager coming or going, and the state,
// type and mapping (WM_STATE) of the front application's windows as the last look found
// them. Without one, a change of the focused window's size is not.
class X11Fensterlage final : public Fensterlage {
    Q_OBJECT
public:
    // display: X display name; empty means $DISPLAY.
    explicit X11Fensterlage(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11Fensterlage() override;

    Vordergrund vordergrund() override;
    bool meldetJedeAenderung() const override { return meldetAlles_; }

private:
    struct Verbindung;
    void leseEreignisse();
    // The events xcb took in while waiting for answers; a change among them is signalled.
    void leseVorgemerkte();
    // Asks for the events that report a change of these windows' properties and the end of
    // the window manager's check window `wm` (0: none), and for no others.
    void beobachte(std::vector<quint32> fenster, quint32 wm);

    std::unique_ptr<Verbindung> x_;
    QSocketNotifier* melder_ = nullptr;
    std::vector<quint32> beobachtet_; // sorted
    quint32 wmBeobachtet_ = 0;
    bool meldetAlles_ = false;
};
