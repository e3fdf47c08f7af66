#include "Hilfen/X11Test.h"

#include "Hilfen/Warten.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace X11Test {
namespace {
struct Verbindung {
    Display* d = XOpenDisplay(nullptr);
    ~Verbindung() {
        if (d) XCloseDisplay(d);
    }
};

// A window-valued property of the root window; None when it is not set.
Window wurzelFenster(Display* d, const char* name) {
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    Window w = None;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 1, False,
                           XA_WINDOW, &typ, &format, &n, &rest, &daten) == Success &&
        daten && n == 1)
        w = *reinterpret_cast<Window*>(daten);
    if (daten) XFree(daten);
    return w;
}

Window aktivesAuf(Display* d) {
    return wurzelFenster(d, "_NET_ACTIVE_WINDOW");
}

bool hatFensterManager(Display* d) {
    return wurzelFenster(d, "_NET_SUPPORTING_WM_CHECK") != None;
}
} // namespace

quint64 aktives() {
    Verbindung v;
    return v.d ? aktivesAuf(v.d) : 0;
}

bool warteBisAngekommen(quint64 fenster, int maxMs) {
    Verbindung v;
    if (!v.d) return false;
    const bool wm = hatFensterManager(v.d);
    return warteBis(
        [&] {
            XWindowAttributes a;
            if (!XGetWindowAttributes(v.d, fenster, &a) || a.map_state != IsViewable) return false;
            return !wm || aktivesAuf(v.d) == fenster;
        },
        maxMs);
}

bool aktiviere(quint64 fenster, int maxMs) {
    Verbindung v;
    if (!v.d) return false;
    if (!hatFensterManager(v.d)) {
        XRaiseWindow(v.d, fenster);
        XSetInputFocus(v.d, fenster, RevertToParent, CurrentTime);
        XSync(v.d, False);
        return warteBis(
            [&] {
                Window fokus = None;
                int zustand = 0;
                XGetInputFocus(v.d, &fokus, &zustand);
                return fokus == fenster;
            },
            maxMs);
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster;
    e.xclient.message_type = XInternAtom(v.d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager: always honoured
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(v.d, DefaultRootWindow(v.d), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(v.d, False);
    return warteBis(
        [&] {
            Window fokus = None;
            int zustand = 0;
            XGetInputFocus(v.d, &fokus, &zustand);
            return aktivesAuf(v.d) == fenster && fokus != None && fokus != PointerRoot;
        },
        maxMs);
}

void halte(unsigned long keysym, bool unten) {
    Verbindung v;
    if (!v.d) return;
    XTestFakeKeyEvent(v.d, XKeysymToKeycode(v.d, keysym), unten ? True : False, CurrentTime);
    XSync(v.d, False);
}

bool istUnten(unsigned long keysym) {
    Verbindung v;
    if (!v.d) return false;
    char tasten[32];
    XQueryKeymap(v.d, tasten);
    const KeyCode k = XKeysymToKeycode(v.d, keysym);
    return tasten[k / 8] & (1 << (k % 8));
}
namespace {
void sammle(Display* d, Window w, Atom pidAtom, qint64 pid, QList<Fenster>& fenster) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return;
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &typ, &format, &n, &rest,
                           &daten) == Success &&
        daten && n == 1 && qint64(*reinterpret_cast<unsigned long*>(daten)) == pid) {
        Fenster f;
        f.id = w;
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            f.name = QString::fromUtf8(name);
            XFree(name);
        }
        int x = 0, y = 0;
        Window kind = None;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &kind);
        f.geometrie = QRect(x, y, a.width, a.height);
        fenster.append(f);
    }
    if (daten) XFree(daten);
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(d, w, &wurzel, &eltern, &kinder, &anzahl)) return;
    for (unsigned int i = 0; i < anzahl; ++i)
        sammle(d, kinder[i], pidAtom, pid, fenster);
    if (kinder) XFree(kinder);
}
} // namespace

QList<Fenster> fensterVon(qint64 pid) {
    Verbindung v;
    QList<Fenster> fenster;
    if (!v.d) return fenster;
    const Atom pidAtom = XInternAtom(v.d, "_NET_WM_PID", False);
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(v.d, DefaultRootWindow(v.d), &wurzel, &eltern, &kinder, &anzahl))
        return fenster;
    for (unsigned int i = 0; i < anzahl; ++i)
        sammle(v.d, kinder[i], pidAtom, pid, fenster);
    if (kinder) XFree(kinder);
    return fenster;
}

} // namespace X11Test
