#pragma once

#include "Plattform/Bildschirmfoto.h"

// Screen grabs through QScreen (X11 GetImage). Main thread only.
class QtBildschirmfoto final : public Bildschirmfoto {
public:
    QImage fenster(quint64 fenster, QString& fehler) override;
    QImage bildschirm(QString& fehler) override;
    // One pixel of the screen's corner.
    bool moeglich() override;
};
