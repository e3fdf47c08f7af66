#include "Plattform/X11/X11Freilegung.h"

#include "Plattform/X11/X11Fenster.h"
#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

#include <poll.h>

// X11 last: its macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

namespace {

// Every request Qt queued so far is done on the server before ours on another connection.
bool qtAbgeglichen() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}

// Our own top-level windows that have an X window.
std::vector<Window> eigeneFenster() {
    std::vector<Window> fenster;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && w->isVisible()) fenster.push_back(Window(w->winId()));
    return fenster;
}

// What of the window shows on screen, in root coordinates: its bounding shape (a panel
// without a compositor is cut to its card), which is the whole window unless shaped.
QRegion flaeche(Display* d, Window w, const QRect& rahmen) {
    int anzahl = 0, ordnung = 0;
    XRectangle* teile = XShapeGetRectangles(d, w, ShapeBounding, &anzahl, &ordnung);
    if (!teile) return rahmen;
    QRegion r;
    for (int i = 0; i < anzahl; ++i)
        r += QRect(teile[i].x, teile[i].y, teile[i].width, teile[i].height);
    XFree(teile);
    return r.translated(rahmen.topLeft()) & rahmen;
}

QRect imWurzelfenster(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return {};
    int x = 0, y = 0;
    Window kind = None;
    if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &kind)) return {};
    return QRect(x, y, a.width, a.height);
}

// A floating window of ours right below the root: never a window the window manager
// manages (it would withdraw it) nor one embedded elsewhere (the tray icon).
bool schwebt(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || !a.override_redirect || a.map_state != IsViewable)
        return false;
    Window wurzel = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &wurzel, &eltern, &kinder, &n)) return false;
    if (kinder) XFree(kinder);
    return eltern == DefaultRootWindow(d);
}

} // namespace

X11Freilegung::X11Freilegung(unsigned long ziel, std::chrono::milliseconds frist) {
    const std::vector<Window> eigene = eigeneFenster();
    if (eigene.empty() || std::find(eigene.begin(), eigene.end(), ziel) != eigene.end()) return;
    if (!qtAbgeglichen()) return;
    d_ = XOpenDisplay(nullptr);
    if (!d_) return;
    XVerbindungsverlust::behuete(d_);
    X11Fenster::installiereFehlerbehandlung();

    const QRect bereich = ziel ? imWurzelfenster(d_, ziel)
                               : QRect(0, 0, DisplayWidth(d_, DefaultScreen(d_)),
                                       DisplayHeight(d_, DefaultScreen(d_)));
    if (bereich.isEmpty()) return;
    QRegion frei;
    for (Window w : eigene) {
        if (!schwebt(d_, w)) continue;
        const QRegion ueber = flaeche(d_, w, imWurzelfenster(d_, w)) & bereich;
        if (ueber.isEmpty()) continue;
        verborgen_.push_back(w);
        frei += ueber;
    }
    if (verborgen_.empty()) return;
    warteAufNeuzeichnen(frei, frist);
}

void X11Freilegung::warteAufNeuzeichnen(QRegion offen, std::chrono::milliseconds frist) {
    int damageEreignis = 0, damageFehler = 0;
    const bool mitDamage = XDamageQueryExtension(d_, &damageEreignis, &damageFehler);
    const Damage schaden =
        mitDamage ? XDamageCreate(d_, DefaultRootWindow(d_), XDamageReportRawRectangles) : 0;
    for (Window w : verborgen_)
        XUnmapWindow(d_, w);
    // What the server draws while it unmaps (the background of a window that has one)
    // comes before this request; the repaint of the program beneath comes after it.
    const unsigned long nachUnmap = NextRequest(d_);
    XSync(d_, False);
    if (!mitDamage) {
        neuGezeichnet_ = false;
        return;
    }

    const QDeadlineTimer ende(frist);
    while (!offen.isEmpty() && !ende.hasExpired()) {
        while (!offen.isEmpty() && XPending(d_)) {
            XEvent ev;
            XNextEvent(d_, &ev);
            if (ev.type != damageEreignis + XDamageNotify) continue;
            const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(ev);
            if (n.serial < nachUnmap) continue;
            offen -= QRect(n.area.x, n.area.y, n.area.width, n.area.height);
        }
        if (offen.isEmpty()) break;
        pollfd fd{ConnectionNumber(d_), POLLIN, 0};
        ::poll(&fd, 1, int(std::max<qint64>(1, ende.remainingTime())));
    }
    neuGezeichnet_ = offen.isEmpty();
    XDamageDestroy(d_, schaden);
    XSync(d_, False);
    if (!neuGezeichnet_) {
        const QRect rest = offen.boundingRect();
        log().schreibe(QStringLiteral("Bildschirmfoto: unter den eigenen Fenstern nicht "
                                      "rechtzeitig neu gezeichnet (%1×%2 bei %3,%4)")
                           .arg(rest.width())
                           .arg(rest.height())
                           .arg(rest.x())
                           .arg(rest.y()));
    }
}

X11Freilegung::~X11Freilegung() {
    if (!d_) return;
    for (Window w : verborgen_)
        XMapWindow(d_, w);
    XSync(d_, False);
    XCloseDisplay(d_);
}
