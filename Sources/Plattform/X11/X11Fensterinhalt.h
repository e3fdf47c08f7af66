#pragma once

#include <QImage>
#include <QString>

// A window's own contents, read from the X server (GetImage on the window itself, not on
// the screen): under a compositor every window is kept whole off screen, so the picture
// holds what is covered by other windows too. Without one the covered parts are undefined;
// use it only with a compositor. Main thread (Qt's X connection).
namespace X11Fensterinhalt {

// In device pixels, RGB32 (ARGB32 for a window with an alpha channel); null on failure,
// fehler then says why.
QImage lies(unsigned long fenster, QString& fehler);

} // namespace X11Fensterinhalt
