#pragma once

#include <QFuture>
#include <QImage>
#include <QString>

#include <QtGlobal>

#include <memory>

// What a screen picture came to: the image, or a null one and why.
struct Bildschirmaufnahme {
    QImage bild;
    QString fehler;
};

// Screen capture: what the user sees of the other programs, never this program's own
// floating windows on top of them. Asked on the main thread, which never waits for it.
class Bildschirmfoto {
public:
    virtual ~Bildschirmfoto() = default;
    // A picture of the window (0: the primary screen). What the screen shows there is
    // fixed when this is called, before anything the caller shows after it (a recording's
    // HUD); our windows already there step aside off the main thread once the caller's turn
    // is over. The future finishes with one result and is read on the main thread.
    virtual QFuture<Bildschirmaufnahme> nimm(quint64 fenster) = 0;
    // Whether screen pictures work here at all: a grab of as little as possible.
    virtual bool moeglich() = 0;
};

// Linux: QtBildschirmfoto (X11; unavailable under Wayland).
std::unique_ptr<Bildschirmfoto> erzeugeBildschirmfoto();
