#pragma once

#include "Plattform/Bildschirmfoto.h"

// Screen grabs on X11: under a compositor a window's own contents (X11Fensterinhalt),
// otherwise the screen as it is when asked (GetImage on Qt's connection, ahead of every
// window shown later), and where our windows already lay over it, a second grab while they
// step aside (X11Freilegung) with what was shown since patched from the first. The main
// thread sends the first request and, a turn later, reads its answer that came meanwhile;
// the rest runs on a pool thread with connections of its own.
class QtBildschirmfoto final : public Bildschirmfoto {
public:
    QFuture<Bildschirmaufnahme> nimm(quint64 fenster) override;
    // One pixel of the screen's corner.
    bool moeglich() override;
};
