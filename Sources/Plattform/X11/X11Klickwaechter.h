#pragma once

#include "Plattform/Klickwaechter.h"

#include <QByteArray>

#include <atomic>
#include <thread>

// The X11 click watcher: a thread with its own Display* that reads XInput 2 raw button
// presses of all master pointers on the root window and posts the pointer position of
// each left or right press to the main thread. Raw events reach every client, whatever
// window has the pointer, and are never swallowed.
class X11Klickwaechter final : public Klickwaechter {
    Q_OBJECT
public:
    // display: the X display name; empty for $DISPLAY.
    explicit X11Klickwaechter(QByteArray display = {}, QObject* parent = nullptr);
    ~X11Klickwaechter() override;

    bool starte() override;

private:
    void laufe();

    QByteArray displayName_;
    void* display_ = nullptr; // Display*, used by the thread only once it runs
    int xiOpcode_ = 0;
    int weckFd_ = -1;
    std::atomic<bool> ende_{false};
    std::thread thread_;
};
