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

bool istUnten(unsigned long keysym) {
    Verbindung v;
    if (!v.d) return false;
    char tasten[32];
    XQueryKeymap(v.d, tasten);
    const KeyCode k = XKeysymToKeycode(v.d, keysym);
    return tasten[k / 8] & (1 << (k % 8));
}
namespace {
void sammle(Display* d, Window w, const QByteArray& klasse, int tiefe, QList<QRect>& fenster) {
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &wurzel, &eltern, &kinder, &n)) return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kinder[i], &a) || a.map_state != IsViewable) continue;
        XClassHint hinweis{};
        if (XGetClassHint(d, kinder[i], &hinweis)) {
            if (hinweis.res_class && klasse == hinweis.res_class) {
                int x = 0, y = 0;
                Window kind = None;
                XTranslateCoordinates(d, kinder[i], wurzel, 0, 0, &x, &y, &kind);
                fenster.append(QRect(x, y, a.width, a.height));
            }
            if (hinweis.res_name) XFree(hinweis.res_name);
            if (hinweis.res_class) XFree(hinweis.res_class);
        }
        if (tiefe > 0) sammle(d, kinder[i], klasse, tiefe - 1, fenster);
    }
    if (kinder) XFree(kinder);
}
} // namespace

QList<QRect> sichtbareFenster(const char* klasse) {
    Verbindung v;
    QList<QRect> fenster;
    if (v.d) sammle(v.d, DefaultRootWindow(v.d), QByteArray(klasse), 1, fenster);
    return fenster;
}

QImage bildschirm(const QRect& bereich) {
    Verbindung v;
    if (!v.d || bereich.isEmpty()) return {};
    XImage* roh =
        XGetImage(v.d, DefaultRootWindow(v.d), bereich.x(), bereich.y(), unsigned(bereich.width()),
                  unsigned(bereich.height()), AllPlanes, ZPixmap);
    if (!roh) return {};
    QImage bild(bereich.size(), QImage::Format_RGB32);
    for (int y = 0; y < bereich.height(); ++y)
        for (int x = 0; x < bereich.width(); ++x) {
            const unsigned long p = XGetPixel(roh, x, y);
            bild.setPixel(x, y,
                          qRgb(int((p & roh->red_mask) >> 16), int((p & roh->green_mask) >> 8),
                               int(p & roh->blue_mask)));
        }
    XDestroyImage(roh);
    return bild;
}

} // namespace X11Test
