#pragma once

#include <QImage>
#include <QString>

#include <QtGlobal>

#include <memory>

// Screen capture: what the user sees of the other programs, never this program's own
// floating windows on top of them. Main thread only.
class Bildschirmfoto {
public:
    virtual ~Bildschirmfoto() = default;
    // Null image on failure; fehler then says why.
    virtual QImage fenster(quint64 fenster, QString& fehler) = 0;
    virtual QImage bildschirm(QString& fehler) = 0; // the primary screen
    // Whether screen pictures work here at all: a grab of as little as possible.
    virtual bool moeglich() {
        QString fehler;
        return !bildschirm(fehler).isNull();
    }
};

// Linux: QtBildschirmfoto (QScreen::grabWindow under X11; unavailable under Wayland).
std::unique_ptr<Bildschirmfoto> erzeugeBildschirmfoto();
