#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QtGlobal>

// Small X11 actions for tests, each on a short-lived connection of its own.
namespace X11Test {
// Asks the window manager to activate the window and waits until it is active and
// holds the input focus; without a window manager, focuses it directly.
bool aktiviere(quint64 fenster, int maxMs = 5000);
quint64 aktives();
// Waits until a newly shown window is on screen and, under a window manager, until the
// manager has made it active (openbox focuses new windows), so it cannot steal the focus
// from a window activated later.
bool warteBisAngekommen(quint64 fenster, int maxMs = 5000);
// Presses or releases a key through XTEST, like a user holding it.
void halte(unsigned long keysym, bool unten);
bool istUnten(unsigned long keysym);

// A window of another program as the X server has it.
struct Fenster {
    quint64 id = 0;
    QRect geometrie;                 // the client area in root coordinates
    QString titel;                   // _NET_WM_NAME, else WM_NAME
    bool ohneFensterManager = false; // override-redirect (popups, floating panels)
};
// The viewable windows whose _NET_WM_PID is pid, anywhere in the tree (embedded tray
// icons and popups included), bottom to top.
QList<Fenster> fensterVon(qint64 pid);
// Whether the window is still mapped and viewable.
bool sichtbar(quint64 fenster);
// Where the window is now, in root coordinates; empty once it is gone.
QRect geometrie(quint64 fenster);
// Where the window takes pointer input, in its own coordinates: its input shape (X SHAPE),
// which is the whole window unless the program cut it, and empty for a window that lets
// every click through.
QRegion eingabeFlaeche(quint64 fenster);
// What the screen shows in that part of the root window (the whole of it when empty), as
// a user sees it: read back from the X server, RGB32.
QImage bildschirm(const QRect& bereich = {});
// The window that holds the input focus.
quint64 fokus();
// The viewable top-level windows (and windows of frames) whose WM_CLASS class is `klasse`,
// in screen coordinates.
QList<QRect> sichtbareFenster(const char* klasse);
} // namespace X11Test
