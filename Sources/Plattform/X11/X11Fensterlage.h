#pragma once

#include "Plattform/Fensterlage.h"

#include <QByteArray>

class QSocketNotifier;

// The front application's windows over EWMH, on a connection of its own (xcb, so a
// window that vanishes while we read it is only a failed request). The application is the
// PID of _NET_ACTIVE_WINDOW; its windows come from _NET_CLIENT_LIST; sizes include the
// frame (_NET_FRAME_EXTENTS). A change of _NET_ACTIVE_WINDOW is reported at once.
class X11Fensterlage final : public Fensterlage {
    Q_OBJECT
public:
    // display: X display name; empty means $DISPLAY.
    explicit X11Fensterlage(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11Fensterlage() override;

    std::vector<QSize> vordergrundFenster() override;

private:
    struct Verbindung;
    void leseEreignisse();

    std::unique_ptr<Verbindung> x_;
    QSocketNotifier* melder_ = nullptr;
};
