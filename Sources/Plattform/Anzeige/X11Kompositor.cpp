/*
 * Builds the selection name from the default screen's number, so screen 0 gives _NET_WM_CM_S0, and
 * takes any owner as a running compositor.
 */
#include "Plattform/Anzeige/X11Kompositor.h"

#include <QGuiApplication>

// Xlib last: its macros break Qt headers.
#include <X11/Xlib.h>

bool X11Kompositor::aktiv() const {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* anzeige = x11 ? x11->display() : nullptr;
    if (!anzeige) return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(anzeige));
    // False means the atom is created if the server does not know it yet.
    const Atom auswahl = XInternAtom(anzeige, name.constData(), False);
    return XGetSelectionOwner(anzeige, auswahl) != 0;
}

std::unique_ptr<Kompositor> erzeugeKompositor() {
    return std::make_unique<X11Kompositor>();
}
