#pragma once

#include "Plattform/Bildschirmfoto.h"

// Screen grabs on X11: under a compositor a window's own contents (X11Fensterinhalt),
// otherwise QScreen (GetImage on the screen) with our own floating windows out of the way
// for the moment of the grab (X11Freilegung). Main thread only.
class QtBildschirmfoto final : public Bildschirmfoto {
public:
    QImage fenster(quint64 fenster, QString& fehler) override;
    QImage bildschirm(QString& fehler) override;
    // One pixel of the screen's corner.
    bool moeglich() override;
};
