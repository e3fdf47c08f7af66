/*
 * Inspects and controls windows on the X server named by DISPLAY, from outside the program that
 * owns them. Each public function opens a connection of its own and closes it on return; if that
 * fails, it does nothing and returns an empty result, 0 or false. fensterVon(), sichtbar() and
 * geometrie() put up with windows that vanish meanwhile: they ignore X errors for the length of
 * their queries. The waiting functions poll through warteBis(), so the test's own event loop keeps
 * running.
 */
#include "Hilfen/X11Test.h"

#include "Hilfen/Warten.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <cstring>

namespace X11Test {
namespace {
// Owns one connection; `d` is null when the server cannot be reached, so it is checked before use.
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
    // The data may be there although the value was not taken, so the freeing does not depend on
    // the condition above.
    if (daten) XFree(daten);
    return w;
}

Window aktivesAuf(Display* d) {
    return wurzelFenster(d, "_NET_ACTIVE_WINDOW");
}

bool hatFensterManager(Display* d) {
    return wurzelFenster(d, "_NET_SUPPORTING_WM_CHECK") != None;
}

// A CARDINAL property; -1 when it is not set.
long kardinal(Display* d, Window w, const char* name) {
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    long wert = -1;
    // Xlib delivers items of format 32 as an array of long, which is 8 bytes wide on 64-bit Linux;
    // reading them as 32-bit integers would be wrong.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_CARDINAL, &typ,
                           &format, &n, &rest, &daten) == Success &&
        daten && n == 1 && format == 32)
        wert = *reinterpret_cast<long*>(daten);
    if (daten) XFree(daten);
    return wert;
}

QString titelVon(Display* d, Window w) {
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    QString titel;
    // The length counts units of 32 bits, so titles of up to 4096 bytes arrive whole.
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &typ, &format, &n, &rest,
                           &daten) == Success &&
        daten && format == 8)
        titel = QString::fromUtf8(reinterpret_cast<const char*>(daten), int(n));
    if (daten) XFree(daten);
    // Clients that do not set the UTF-8 title may still have the older WM_NAME, which XFetchName
    // reads.
    if (!titel.isEmpty()) return titel;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) titel = QString::fromLocal8Bit(name);
    if (name) XFree(name);
    return titel;
}

// Walks the tree depth first. The children of a match are visited too, so a nested window that
// carries the same process id becomes an entry of its own.
void sammle(Display* d, Window w, long pid, QList<Fenster>& fenster) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return;
    if (a.map_state != IsViewable) return; // its children are not on screen either
    if (kardinal(d, w, "_NET_WM_PID") == pid) {
        int x = 0, y = 0;
        Window kind = None;
        // The attributes give a position relative to the parent, which may be a window manager's
        // frame; translating the point 0,0 gives the place on the screen.
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &kind);
        fenster.append(
            {w, QRect(x, y, a.width, a.height), titelVon(d, w), a.override_redirect == True});
    }
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &wurzel, &eltern, &kinder, &n)) return;
    for (unsigned int i = 0; i < n; ++i)
        sammle(d, kinder[i], pid, fenster);
    if (kinder) XFree(kinder);
}

// Windows may vanish while the tree is walked: such errors are expected, not fatal.
int ignoriere(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

QList<Fenster> fensterVon(qint64 pid) {
    QList<Fenster> fenster;
    Verbindung v;
    if (!v.d || pid <= 0) return fenster;
    // Xlib's default handler ends the process on an error. The handler applies to the whole
    // process, so the old one is put back afterwards.
    const auto alt = XSetErrorHandler(ignoriere);
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (XQueryTree(v.d, DefaultRootWindow(v.d), &wurzel, &eltern, &kinder, &n)) {
        for (unsigned int i = 0; i < n; ++i)
            sammle(v.d, kinder[i], long(pid), fenster);
        if (kinder) XFree(kinder);
    }
    // Errors arrive with a delay: the sync fetches those still outstanding while they are being
    // ignored.
    XSync(v.d, False);
    XSetErrorHandler(alt);
    return fenster;
}

bool sichtbar(quint64 fenster) {
    Verbindung v;
    if (!v.d) return false;
    const auto alt = XSetErrorHandler(ignoriere);
    XWindowAttributes a;
    // A vanished window fails the query and counts as not visible. IsViewable also demands that
    // all its ancestors are mapped.
    const bool da = XGetWindowAttributes(v.d, Window(fenster), &a) && a.map_state == IsViewable;
    XSync(v.d, False);
    XSetErrorHandler(alt);
    return da;
}

QRect geometrie(quint64 fenster) {
    Verbindung v;
    if (!v.d) return {};
    const auto alt = XSetErrorHandler(ignoriere);
    XWindowAttributes a;
    QRect ort;
    int x = 0, y = 0;
    Window kind = None;
    // Either call fails for a window that is gone, which leaves the rectangle null.
    if (XGetWindowAttributes(v.d, Window(fenster), &a) &&
        XTranslateCoordinates(v.d, Window(fenster), DefaultRootWindow(v.d), 0, 0, &x, &y, &kind))
        ort = QRect(x, y, a.width, a.height);
    XSync(v.d, False);
    XSetErrorHandler(alt);
    return ort;
}

QRegion eingabeFlaeche(quint64 fenster) {
    QRegion flaeche;
    Verbindung v;
    int ereignis = 0, fehler = 0;
    if (!v.d || !XShapeQueryExtension(v.d, &ereignis, &fehler)) return flaeche;
    int n = 0, ordnung = 0;
    // The rectangles are relative to the window, not to the screen. None come back for a window
    // whose input shape is empty, which lets clicks through.
    XRectangle* r = XShapeGetRectangles(v.d, Window(fenster), ShapeInput, &n, &ordnung);
    for (int i = 0; i < n; ++i)
        flaeche += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
    if (r) XFree(r);
    return flaeche;
}

QImage bildschirm(const QRect& teil) {
    Verbindung v;
    if (!v.d) return {};
    XWindowAttributes a;
    if (!XGetWindowAttributes(v.d, DefaultRootWindow(v.d), &a)) return {};
    const QRect wurzel(0, 0, a.width, a.height);
    // An empty part stands for the whole screen. XGetImage fails for an area that reaches beyond
    // it, hence the clipping: 100×50 at -10,0 becomes 90×50 at 0,0.
    const QRect bereich = (teil.isEmpty() ? wurzel : teil).intersected(wurzel);
    if (bereich.isEmpty()) return {};
    XImage* x =
        XGetImage(v.d, DefaultRootWindow(v.d), bereich.x(), bereich.y(), unsigned(bereich.width()),
                  unsigned(bereich.height()), AllPlanes, ZPixmap);
    if (!x) return {};
    QImage bild(bereich.size(), QImage::Format_RGB32);
    for (int y = 0; y < bereich.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        // This layout matches QRgb in memory on a little-endian machine, so whole rows can be
        // copied. The source advances by bytes_per_line, as its rows may be padded.
        if (x->bits_per_pixel == 32 && x->byte_order == LSBFirst) {
            std::memcpy(zeile, x->data + qsizetype(y) * x->bytes_per_line,
                        std::size_t(bereich.width()) * 4);
            // The fourth byte need not be set in the X image, but Format_RGB32 expects 0xff there.
            for (int i = 0; i < bereich.width(); ++i)
                zeile[i] |= 0xff000000u;
        } else {
            // XGetPixel takes care of other depths and byte orders, one pixel at a time and so
            // more slowly.
            for (int i = 0; i < bereich.width(); ++i)
                zeile[i] = 0xff000000u | QRgb(XGetPixel(x, i, y));
        }
    }
    // Frees the pixel data along with the structure.
    XDestroyImage(x);
    return bild;
}

quint64 fokus() {
    Verbindung v;
    if (!v.d) return 0;
    Window f = None;
    int zurueck = 0;
    XGetInputFocus(v.d, &f, &zurueck);
    // Passed on as the server reports it: 0 (None) and 1 (PointerRoot) are possible and are not
    // windows.
    return f;
}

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
            // Without a window manager nobody maintains the active-window property, so being
            // viewable has to be enough.
            return !wm || aktivesAuf(v.d) == fenster;
        },
        maxMs);
}

bool aktiviere(quint64 fenster, int maxMs) {
    Verbindung v;
    if (!v.d) return false;
    if (!hatFensterManager(v.d)) {
        XRaiseWindow(v.d, fenster);
        // The window has to be viewable by now; X answers this request with an error for any
        // other.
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
    // The request goes to the root window with these two masks because that is where a window
    // manager listens for it.
    XSendEvent(v.d, DefaultRootWindow(v.d), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(v.d, False);
    return warteBis(
        [&] {
            Window fokus = None;
            int zustand = 0;
            XGetInputFocus(v.d, &fokus, &zustand);
            // The focus may lie on a child or helper window of the program instead of `fenster`
            // itself, so beside the active window it just has to be on some real window.
            return aktivesAuf(v.d) == fenster && fokus != None && fokus != PointerRoot;
        },
        maxMs);
}

void halte(unsigned long keysym, bool unten) {
    Verbindung v;
    if (!v.d) return;
    // XTest presses keys, not characters: the keysym for "A" presses the same key as the one for
    // "a", without Shift. A key pressed here stays down until a call with false.
    XTestFakeKeyEvent(v.d, XKeysymToKeycode(v.d, keysym), unten ? True : False, CurrentTime);
    XSync(v.d, False);
}

bool istUnten(unsigned long keysym) {
    Verbindung v;
    if (!v.d) return false;
    char tasten[32];
    XQueryKeymap(v.d, tasten);
    const KeyCode k = XKeysymToKeycode(v.d, keysym);
    // The map holds one bit per keycode, lowest bit first: keycode 50 is bit 2 of byte 6.
    return tasten[k / 8] & (1 << (k % 8));
}
namespace {
// Searches by window class, which has to match exactly, instead of by process id. `tiefe` counts
// the levels below the direct children: with 0 just the children of `w` are looked at.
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
    // Depth 1 covers the root's children and their children, so a window that the window manager
    // has put into a frame is found too.
    if (v.d) sammle(v.d, DefaultRootWindow(v.d), QByteArray(klasse), 1, fenster);
    return fenster;
}

} // namespace X11Test
