#pragma once

#include <QImage>
#include <QList>
#include <QRect>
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
// The viewable top-level windows (and windows of frames) whose WM_CLASS class is `klasse`,
// in screen coordinates.
QList<QRect> sichtbareFenster(const char* klasse);
// What the screen shows in a rectangle.
QImage bildschirm(const QRect& bereich);
} // namespace X11Test
