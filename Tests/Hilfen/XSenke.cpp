/*
 * Creates and maps an X window on a private connection, pushes it into focus and collects its key
 * events on demand. The constructor does the setup and keeps the result of fokussiere in bereit_.
 * No thread reads the connection: events wait until empfangen, called directly or through hat and
 * warteAuf, runs lese, which appends them to empfangen_ in arrival order. The record is not
 * cleared between calls.
 */
#include "XSenke.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// Goes to the root window with both substructure masks, the way EWMH requests reach the window
// manager.
void sendeNetWm(Display* d, Window w, const char* nachricht, long a0, long a1, long a2) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, nachricht, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = a0;
    e.xclient.data.l[1] = a1;
    e.xclient.data.l[2] = a2;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
}
} // namespace

XSenke::XSenke()
    : XSenke(Optionen{}) {}

XSenke::XSenke(Optionen optionen)
    : d_(XOpenDisplay(nullptr)) {
    if (!d_) return;
    const Window wurzel = DefaultRootWindow(d_);
    fenster_ = XCreateSimpleWindow(d_, wurzel, 0, 0, unsigned(optionen.groesse.width()),
                                   unsigned(optionen.groesse.height()), 0, 0, 0xffffff);
    XSelectInput(d_, fenster_,
                 KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask);
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits, hence
    // this type.
    const long pid = optionen.pid ? optionen.pid : long(::getpid());
    XChangeProperty(d_, fenster_, XInternAtom(d_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XStoreName(d_, fenster_, "vokami-senke");
    // Window managers read the initial state when the window is mapped, so this must come before
    // XMapRaised.
    if (optionen.vollbild) {
        const Atom voll = XInternAtom(d_, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(d_, fenster_, XInternAtom(d_, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&voll), 1);
    }
    XMapRaised(d_, fenster_);
    XSync(d_, False);
    bereit_ = fokussiere();
}

XSenke::~XSenke() {
    if (!d_) return;
    XDestroyWindow(d_, fenster_);
    XCloseDisplay(d_);
}

// Two phases share one deadline: the window must first be viewable, because XSetInputFocus on an
// unviewable window raises BadMatch, which ends the process under Xlib's default handler.
bool XSenke::fokussiere() {
    QDeadlineTimer frist(10000);
    // A window manager that is still starting may lose a map or focus request: ask again
    // until it holds.
    QDeadlineTimer erneut(500);
    bool sichtbar = false;
    while (!frist.hasExpired()) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d_, fenster_, &a) && a.map_state == IsViewable) {
            sichtbar = true;
            break;
        }
        if (erneut.hasExpired()) {
            XMapRaised(d_, fenster_);
            XSync(d_, False);
            erneut.setRemainingTime(500);
        }
        QThread::msleep(5);
    }
    if (!sichtbar) return false;
    // Already expired, so the first pass asks at once; later requests follow 200 ms apart.
    erneut.setRemainingTime(0);
    while (!frist.hasExpired()) {
        if (erneut.hasExpired()) {
            sendeNetWm(d_, fenster_, "_NET_ACTIVE_WINDOW", 1, CurrentTime, 0);
            XSetInputFocus(d_, fenster_, RevertToParent, CurrentTime);
            XSync(d_, False);
            erneut.setRemainingTime(200);
        }
        Window fokus = 0;
        int zurueck = 0;
        XGetInputFocus(d_, &fokus, &zurueck);
        if (fokus == fenster_) return true;
        QThread::msleep(5);
    }
    return false;
}

void XSenke::lese() {
    // XPending returns 0 instead of blocking; events other than keys are taken off the queue and
    // dropped.
    while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == KeyPress || e.type == KeyRelease)
            empfangen_.push_back({int(e.xkey.keycode), e.type == KeyPress});
    }
}

const std::vector<XSenke::Taste>& XSenke::empfangen() {
    lese();
    return empfangen_;
}

bool XSenke::hat(int keycode, bool runter) {
    // Searches the whole record, so an earlier press of the same key also counts.
    const auto& e = empfangen();
    return std::find(e.begin(), e.end(), Taste{keycode, runter}) != e.end();
}

bool XSenke::warteAuf(int keycode, bool runter, int maxMs) {
    QDeadlineTimer frist(maxMs);
    // Looks before checking the deadline, so maxMs 0 still reads once.
    while (!hat(keycode, runter)) {
        if (frist.hasExpired()) return false;
        QThread::msleep(2);
    }
    return true;
}

QSize XSenke::groesse() {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, fenster_, &a)) return {};
    return {a.width, a.height};
}
