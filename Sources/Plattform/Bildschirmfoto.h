#pragma once

#include <QImage>
#include <QString>

#include <QtGlobal>

#include <memory>

// Screen capture. Main thread only.
class Bildschirmfoto {
public:
    virtual ~Bildschirmfoto() = default;
    // Null image on failure; fehler then says why.
    virtual QImage fenster(quint64 fenster, QString& fehler) = 0;
    virtual QImage bildschirm(QString& fehler) = 0; // the primary screen
};

// Linux: QtBildschirmfoto (QScreen::grabWindow under X11; unavailable under Wayland).
std::unique_ptr<Bildschirmfoto> erzeugeBildschirmfoto();
