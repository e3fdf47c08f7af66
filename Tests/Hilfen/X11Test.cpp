#include "Hilfen/X11Test.h"

#include "Hilfen/Warten.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

QImage bild(const QRect& bereich) {
    Verbindung v;
    if (!v.d) return {};
    const Window wurzel = DefaultRootWindow(v.d);
    XWindowAttributes a;
    if (!XGetWindowAttributes(v.d, wurzel, &a)) return {};
    const QRect r = (bereich.isEmpty() ? QRect(0, 0, a.width, a.height) : bereich)
                        .intersected(QRect(0, 0, a.width, a.height));
    if (r.isEmpty()) return {};
    XImage* x = XGetImage(v.d, wurzel, r.x(), r.y(), static_cast<unsigned>(r.width()),
                          static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
    if (!x) return {};
    QImage ergebnis(r.size(), QImage::Format_RGB32);
    const auto kanal = [](unsigned long pixel, unsigned long maske) {
        if (maske == 0) return 0;
        int schieben = 0;
        while (!((maske >> schieben) & 1))
            ++schieben;
        const unsigned long wert = (pixel & maske) >> schieben;
        const unsigned long hoechst = maske >> schieben;
        return static_cast<int>(wert * 255 / hoechst);
    };
    for (int y = 0; y < r.height(); ++y)
        for (int xx = 0; xx < r.width(); ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            ergebnis.setPixel(
                xx, y,
                qRgb(kanal(p, x->red_mask), kanal(p, x->green_mask), kanal(p, x->blue_mask)));
        }
    XDestroyImage(x);
    return ergebnis;
}

bool istUnten(unsigned long keysym) {
    Verbindung v;
    if (!v.d) return false;
    char tasten[32];
    XQueryKeymap(v.d, tasten);
    const KeyCode k = XKeysymToKeycode(v.d, keysym);
    return tasten[k / 8] & (1 << (k % 8));
}
} // namespace X11Test
