/*
 * Answers questions about other programs' windows and asks a window to close, over one X
 * connection that lives as long as the object. The queries take window ids from X11Fenster and
 * have each one described there, leaving out those that yield no description. The public methods
 * take the same mutex for their whole run, and without a connection they return an empty result or
 * false.
 */
#include "Plattform/X11/X11Frontanwendung.h"

#include "Plattform/Anzeigesitzung.h"
#include "Plattform/X11/X11Fenster.h"
#include "Plattform/X11/XVerbindungsverlust.h"

#include <X11/Xlib.h>

std::unique_ptr<Frontanwendung> erzeugeFrontanwendung() {
    return std::make_unique<X11Frontanwendung>();
}

X11Frontanwendung::X11Frontanwendung(const QString& display) {
    // The session check applies just to the default display: a name such as :1 is tried in any
    // session. After this return d_ stays null.
    if (display.isEmpty() && !Anzeigesitzung::istX11()) return;
    X11Fenster::installiereFehlerbehandlung();
    const QByteArray name = display.toLocal8Bit();
    d_ = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    XVerbindungsverlust::behuete(d_);
}

X11Frontanwendung::~X11Frontanwendung() {
    if (d_) XCloseDisplay(d_);
}

std::optional<FrontFenster> X11Frontanwendung::aktiv() {
    std::lock_guard lock(sperre_);
    if (!d_) return std::nullopt;
    return X11Fenster::beschreibe(d_, X11Fenster::aktives(d_));
}

// Filters the managed windows by the process id in their description, so a call costs a
// description per window even if none matches. A pid of 0 or less gives an empty list.
std::vector<FrontFenster> X11Frontanwendung::fensterVon(qint64 pid) {
    std::lock_guard lock(sperre_);
    std::vector<FrontFenster> liste;
    if (!d_ || pid <= 0) return liste;
    for (auto w : X11Fenster::verwaltete(d_))
        if (auto f = X11Fenster::beschreibe(d_, w); f && f->pid == pid) liste.push_back(*f);
    return liste;
}

std::vector<FrontFenster> X11Frontanwendung::fenster() {
    std::lock_guard lock(sperre_);
    std::vector<FrontFenster> liste;
    if (!d_) return liste;
    for (auto w : X11Fenster::verwaltete(d_))
        if (auto f = X11Fenster::beschreibe(d_, w)) liste.push_back(*f);
    return liste;
}

// True means that the request was sent, not that the window has closed or will close.
bool X11Frontanwendung::schliesse(quint64 fenster) {
    std::lock_guard lock(sperre_);
    if (!d_ || fenster == 0) return false;
    const Window w = static_cast<Window>(fenster);
    const Atom protokolle = XInternAtom(d_, "WM_PROTOCOLS", False);
    const Atom loeschen = XInternAtom(d_, "WM_DELETE_WINDOW", False);
    Atom* liste = nullptr;
    int anzahl = 0;
    bool nimmtAn = false;
    // A window without the protocol list, or without the delete entry in it, is left alone and the
    // caller gets false; it is not closed by force.
    if (XGetWMProtocols(d_, w, &liste, &anzahl)) {
        for (int i = 0; i < anzahl; ++i)
            nimmtAn = nimmtAn || liste[i] == loeschen;
        XFree(liste);
    }
    if (!nimmtAn) return false;
    // What a window manager sends for the close button: the application may still ask
    // about unsaved work.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protokolle;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(loeschen);
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    const bool gesendet = XSendEvent(d_, w, False, NoEventMask, &e) != 0;
    // Pushes the message out now; otherwise it could sit in Xlib's buffer until the next query.
    XSync(d_, False);
    return gesendet;
}
