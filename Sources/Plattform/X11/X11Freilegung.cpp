/*
 * Unmaps those of the given windows that float over a part of the screen, then waits until what
 * lay beneath them is redrawn or the time runs out. The constructor filters the windows and
 * collects the area they cover; warteAufNeuzeichnen unmaps them and cuts the damage events off
 * that area until nothing is left. The destructor maps the same windows again, so the object's
 * lifetime is the time they stay hidden. While it lives, spaeterGezeigte can be asked which
 * further windows of this process lie over the part.
 */
#include "Plattform/X11/X11Freilegung.h"

#include "Plattform/X11/X11Fenster.h"
#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QDeadlineTimer>

#include <algorithm>

#include <poll.h>
#include <unistd.h>

// X11 last: its macros clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/shape.h>

namespace {

// What of the window shows on screen, in root coordinates: its bounding shape (a panel
// without a compositor is cut to its card), which is the whole window unless shaped.
QRegion flaeche(Display* d, Window w, const QRect& rahmen) {
    // No list, for whatever reason, counts as an unshaped window and gives the whole frame.
    int anzahl = 0, ordnung = 0;
    XRectangle* teile = XShapeGetRectangles(d, w, ShapeBounding, &anzahl, &ordnung);
    if (!teile) return rahmen;
    QRegion r;
    for (int i = 0; i < anzahl; ++i)
        r += QRect(teile[i].x, teile[i].y, teile[i].width, teile[i].height);
    XFree(teile);
    // The rectangles count from the window's own corner: for a window at 100,50 one at 10,10 lies
    // at 110,60 on the root. The cut with the frame also makes the result empty when the window
    // has gone and the frame is empty.
    return r.translated(rahmen.topLeft()) & rahmen;
}

// The position comes from a translation to the root, since the attributes give it relative to the
// parent. A window that is gone or not viewable yields an empty rectangle, which drops out of the
// callers' intersections.
QRect imWurzelfenster(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return {};
    int x = 0, y = 0;
    Window kind = None;
    if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &kind)) return {};
    return QRect(x, y, a.width, a.height);
}

// A floating window right below the root: never a window the window manager manages (it
// would withdraw it) nor one embedded elsewhere (the tray icon).
bool schwebt(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || !a.override_redirect || a.map_state != IsViewable)
        return false;
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    // Asked for the parent alone; the list of children comes along and has to be freed.
    if (!XQueryTree(d, w, &wurzel, &eltern, &kinder, &n)) return false;
    if (kinder) XFree(kinder);
    return eltern == DefaultRootWindow(d);
}

// Whether this process made the window (Qt names its pid on every window it makes).
bool vonUns(Display* d, Window w) {
    // Does not create the atom: if the server doesn't know the name, no window can carry the
    // property.
    const Atom pid = XInternAtom(d, "_NET_WM_PID", True);
    if (pid == None) return false;
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* wert = nullptr;
    if (XGetWindowProperty(d, w, pid, 0, 1, False, XA_CARDINAL, &typ, &format, &anzahl, &rest,
                           &wert) != Success)
        return false;
    // Xlib hands out 32-bit property items as longs, also where a long has 64 bits, hence the
    // cast. A property of another type comes back with no items and so counts as not ours.
    const bool ja = wert && format == 32 && anzahl == 1 &&
                    *reinterpret_cast<unsigned long*>(wert) == static_cast<unsigned long>(getpid());
    if (wert) XFree(wert);
    return ja;
}

} // namespace

// Without a connection, with an empty part or with no window over it, nothing is hidden and
// neuGezeichnet_ keeps its initial true: there is no redraw to wait for.
X11Freilegung::X11Freilegung(const std::vector<unsigned long>& eigene, const QRect& bereich,
                             std::chrono::milliseconds frist)
    : bereich_(bereich) {
    d_ = XOpenDisplay(nullptr);
    if (!d_) return;
    XVerbindungsverlust::behuete(d_);
    X11Fenster::installiereFehlerbehandlung();
    if (bereich.isEmpty()) return;
    QRegion frei;
    for (Window w : eigene) {
        if (!schwebt(d_, w)) continue;
        // Just the overlap has to be redrawn: of a 200×200 window at 700,500 over a part of
        // 800×600 at 0,0 that is 100×100. A window without overlap stays mapped.
        const QRegion ueber = flaeche(d_, w, imWurzelfenster(d_, w)) & bereich;
        if (ueber.isEmpty()) continue;
        verborgen_.push_back(w);
        frei += ueber;
    }
    if (verborgen_.empty()) return;
    log().schreibe(QStringLiteral("Bildschirmfoto: %1 eigene Fenster beiseite, bis darunter "
                                  "neu gezeichnet ist")
                       .arg(verborgen_.size()));
    warteAufNeuzeichnen(frei, frist);
}

void X11Freilegung::warteAufNeuzeichnen(QRegion offen, std::chrono::milliseconds frist) {
    int damageEreignis = 0, damageFehler = 0;
    const bool mitDamage = XDamageQueryExtension(d_, &damageEreignis, &damageFehler);
    // Created before the unmaps, so that no repaint can slip by between them and the start of the
    // reports. Raw rectangles arrive as they occur, without the damage having to be subtracted on
    // the server first, and for the root window they are in the same coordinates as `offen`.
    const Damage schaden =
        mitDamage ? XDamageCreate(d_, DefaultRootWindow(d_), XDamageReportRawRectangles) : 0;
    for (Window w : verborgen_)
        XUnmapWindow(d_, w);
    // What the server draws while it unmaps (the background of a window that has one)
    // comes before this request; the repaint of the program beneath comes after it.
    const unsigned long nachUnmap = NextRequest(d_);
    // This sync is itself the request numbered nachUnmap. Without it the server would go on
    // stamping its events with the number of the last unmap, and the loop below would discard the
    // repaints too.
    XSync(d_, False);
    if (!mitDamage) {
        neuGezeichnet_ = false;
        return;
    }

    const QDeadlineTimer ende(frist);
    while (!offen.isEmpty() && !ende.hasExpired()) {
        // Drains Xlib's queue before the poll: events already read from the socket, for instance
        // during the sync, would not wake it.
        while (!offen.isEmpty() && XPending(d_)) {
            XEvent ev;
            XNextEvent(d_, &ev);
            if (ev.type != damageEreignis + XDamageNotify) continue;
            const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(ev);
            // An event carries the number of the last request the server had handled: with unmaps
            // 40 and 41, nachUnmap is 42, so 41 is dropped and 42 counts.
            if (n.serial < nachUnmap) continue;
            // Repaints may come in pieces: 100×60 and then 100×40 below it together clear a
            // 100×100 area.
            offen -= QRect(n.area.x, n.area.y, n.area.width, n.area.height);
        }
        if (offen.isEmpty()) break;
        // Sleeps for what is left of the deadline, but at least 1 ms. The result of poll can be
        // ignored, as the loop looks at the queue and the deadline again either way.
        pollfd fd{ConnectionNumber(d_), POLLIN, 0};
        ::poll(&fd, 1, int(std::max<qint64>(1, ende.remainingTime())));
    }
    neuGezeichnet_ = offen.isEmpty();
    // Ends the reports, since no one reads events from this connection after the wait and they
    // would pile up in its queue.
    XDamageDestroy(d_, schaden);
    XSync(d_, False);
    if (!neuGezeichnet_) {
        const QRect rest = offen.boundingRect();
        log().schreibe(QStringLiteral("Bildschirmfoto: darunter nach %1 ms nicht neu gezeichnet "
                                      "(%2×%3 bei %4,%5), ohne weiteres Warten aufgenommen")
                           .arg(frist.count())
                           .arg(rest.width())
                           .arg(rest.height())
                           .arg(rest.x())
                           .arg(rest.y()));
    }
}

// Looks at the root's children as they are now. They include other programs' windows, so unlike
// the constructor, which is handed its windows, this has to check vonUns as well.
QRegion X11Freilegung::spaeterGezeigte(const std::vector<unsigned long>& eigene) const {
    if (!d_ || bereich_.isEmpty()) return {};
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d_, DefaultRootWindow(d_), &wurzel, &eltern, &kinder, &n)) return {};
    QRegion spaeter;
    for (unsigned int i = 0; i < n; ++i) {
        const Window w = kinder[i];
        if (std::find(eigene.begin(), eigene.end(), w) != eigene.end()) continue;
        if (!schwebt(d_, w) || !vonUns(d_, w)) continue;
        spaeter += flaeche(d_, w, imWurzelfenster(d_, w)) & bereich_;
    }
    if (kinder) XFree(kinder);
    return spaeter;
}

// Window ids hold across connections, so this one can map windows that another made. The sync lets
// the server handle the maps before the destructor returns.
X11Freilegung::~X11Freilegung() {
    if (!d_) return;
    for (Window w : verborgen_)
        XMapWindow(d_, w);
    XSync(d_, False);
    XCloseDisplay(d_);
}
