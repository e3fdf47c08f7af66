/*
 * Looks up Qt's own xcb connection through its native interface and flushes it without waiting for
 * replies.
 */
#include "Plattform/Anzeige/Anzeigepuffer.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

void Anzeigepuffer::leere() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* verbindung = x11 ? x11->connection() : nullptr) xcb_flush(verbindung);
}
