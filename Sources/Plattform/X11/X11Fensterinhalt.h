#pragma once

#include <QImage>
#include <QRect>
#include <QString>

struct xcb_connection_t;

// Pixels read from the X server with GetImage, in device pixels, RGB32 (ARGB32 for a
// drawable with an alpha channel). A window's own contents (GetImage on the window itself):
// under a compositor every window is kept whole off screen, so they hold what is covered
// by other windows too; without one the covered parts are undefined. A part of the root
// window is what the screen shows there. On the thread that owns the connection (Qt's:
// the main thread; a pool thread reading Qt's replies stalls it).
namespace X11Fensterinhalt {

// A GetImage already sent, its answer not read yet. Requests sent after it on the same
// connection (a window shown later) are done by the server only after it, so the answer
// never holds them.
struct Anfrage {
    xcb_connection_t* verbindung = nullptr;
    unsigned int nummer = 0; // the request's sequence number; 0: none was sent
    int tiefe = 0;
    QRect bereich;
};

// Sends the request for `bereich` (in the drawable's coordinates) of a drawable of depth
// `tiefe`; returns at once.
Anfrage frage(xcb_connection_t* c, unsigned long zeichnung, const QRect& bereich, int tiefe);
// Waits for the answer and turns it into an image; null on failure, fehler then says why.
// Every request is read exactly once, on the thread that sent it.
QImage hole(const Anfrage& anfrage, QString& fehler);

// The whole window's own contents: use it only with a compositor.
QImage lies(xcb_connection_t* c, unsigned long fenster, QString& fehler);

} // namespace X11Fensterinhalt
