/*
 * Opens a connection to an X server, asks it about XInput, XTest and the active-window property,
 * and closes it again. The answers are collected in a struct whose flags start as false, so a
 * failed connection or a missing extension simply leaves its flag unset.
 */
#include "Plattform/X11/X11Faehigkeiten.h"

#include "Plattform/X11/XVerbindungsverlust.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace {

bool listetAktivesFenster(Display* d) {
    // True means look up only: an atom that does not exist yet cannot be listed, so None already
    // answers the question.
    const Atom unterstuetzt = XInternAtom(d, "_NET_SUPPORTED", True);
    const Atom aktiv = XInternAtom(d, "_NET_ACTIVE_WINDOW", True);
    if (unterstuetzt == None || aktiv == None) return false;
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    const int ok = XGetWindowProperty(d, DefaultRootWindow(d), unterstuetzt, 0, 4096, False,
                                      XA_ATOM, &typ, &format, &anzahl, &rest, &daten);
    bool gefunden = false;
    if (ok == Success && typ == XA_ATOM && format == 32 && daten) {
        // Xlib delivers format 32 items as longs, the size of Atom, even where a long has 64 bits.
        const auto* atome = reinterpret_cast<const Atom*>(daten);
        for (unsigned long i = 0; i < anzahl && !gefunden; ++i)
            gefunden = atome[i] == aktiv;
    }
    if (daten) XFree(daten);
    return gefunden;
}

} // namespace

X11Faehigkeiten X11Faehigkeiten::pruefe(const QByteArray& display) {
    X11Faehigkeiten f;
    Display* d = XOpenDisplay(display.isEmpty() ? nullptr : display.constData());
    if (!d) return f;
    XVerbindungsverlust::behuete(d);
    f.verbunden = true;
    int opcode = 0, ereignis = 0, fehler = 0;
    if (XQueryExtension(d, "XInputExtension", &opcode, &ereignis, &fehler)) {
        // Asks for 2.1 and learns what the server has; it answers with the lower of both.
        int major = 2, minor = 1;
        // A server limited to 2.0 answers 2.0 and fails the test; one with 2.4 answers 2.1 and
        // passes.
        f.xinput21 = XIQueryVersion(d, &major, &minor) == Success &&
                     (major > 2 || (major == 2 && minor >= 1));
    }
    int haupt = 0, neben = 0;
    f.xtest = XTestQueryExtension(d, &ereignis, &fehler, &haupt, &neben) != 0;
    f.aktivesFenster = listetAktivesFenster(d);
    XCloseDisplay(d);
    return f;
}
