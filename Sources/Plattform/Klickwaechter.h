#pragma once

#include <QObject>
#include <QPoint>

#include <memory>

// Observes presses of the left and right mouse button anywhere in the session (never
// swallowed), so a floating panel can close when the user clicks elsewhere. It watches
// on a thread of its own and reports on the main thread, with the pointer's position in
// global screen coordinates. Members are called on the main thread.
class Klickwaechter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Klickwaechter() override = default;

    // False when the session offers no global pointer events (Wayland, no X server, no
    // XInput 2); the reason is logged once and nothing is reported.
    virtual bool starte() = 0;

signals:
    void gedrueckt(QPoint global);
};

// The X11 watcher (own Display*, XInput 2 raw button events on the root window).
std::unique_ptr<Klickwaechter> erzeugeKlickwaechter(QObject* parent = nullptr);
