/*
 * Answers questions about windows with blocking Xlib calls on the caller's connection. aktives()
 * and verwaltete() first read the properties a window manager keeps on the root, and walk the
 * window tree when those give nothing. The ids they return can go to beschreibe(), which gathers
 * position, class, PID and title. A window may vanish between two calls, so
 * installiereFehlerbehandlung() has to run before the queries.
 */
#include "Plattform/X11/X11Fenster.h"

#include <mutex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace X11Fenster {
namespace {
// Xlib's default handler ends the process on a protocol error. Because this one returns, the
// failed call goes on to report its failure status, which the queries here test.
int merkeFehler(Display*, XErrorEvent*) {
    return 0;
}

// Reads a property as a list of ids or numbers. A missing property gives an empty list, and so
// does one of another type, because the server then sends no items.
std::vector<unsigned long> fensterListe(Display* d, Window w, const char* name, Atom typ) {
    std::vector<unsigned long> werte;
    const Atom eigenschaft = XInternAtom(d, name, True);
    if (eigenschaft == None) return werte;
    Atom tatsaechlich = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    if (XGetWindowProperty(d, w, eigenschaft, 0, 65536, False, typ, &tatsaechlich, &format, &n,
                           &rest, &daten) == Success &&
        daten && format == 32) {
        // Format 32 items arrive as an array of long, 8 bytes apiece on 64-bit systems, so reading
        // them as uint32_t would yield wrong values.
        auto* feld = reinterpret_cast<unsigned long*>(daten);
        werte.assign(feld, feld + n);
    }
    if (daten) XFree(daten);
    return werte;
}

QString textEigenschaft(Display* d, Window w, const char* name) {
    const Atom eigenschaft = XInternAtom(d, name, True);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (eigenschaft == None) return {};
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    QString text;
    // The length counts 32-bit units: 4096 of them allow 16384 bytes of text, and a longer title
    // is cut there.
    if (XGetWindowProperty(d, w, eigenschaft, 0, 4096, False, utf8, &typ, &format, &n, &rest,
                           &daten) == Success &&
        daten && typ == utf8)
        text = QString::fromUtf8(reinterpret_cast<char*>(daten), static_cast<qsizetype>(n));
    if (daten) XFree(daten);
    return text;
}

// The child of the root that contains w (the frame or the client itself).
Window oberstes(Display* d, Window w) {
    const Window wurzel = DefaultRootWindow(d);
    // Climbs one parent per round: for a client inside a frame, the first round moves to the
    // frame, and the second finds the root as its parent and returns the frame. The limit of 64
    // bounds the round trips.
    for (int tiefe = 0; w != None && w != wurzel && tiefe < 64; ++tiefe) {
        Window r = None, eltern = None;
        Window* kinder = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &r, &eltern, &kinder, &n)) return None;
        if (kinder) XFree(kinder);
        if (eltern == wurzel) return w;
        w = eltern;
    }
    return None;
}

// A client window below a frame: the first descendant with WM_STATE.
Window klientIn(Display* d, Window w, int tiefe = 0) {
    const Atom wmState = XInternAtom(d, "WM_STATE", True);
    if (wmState == None) return w;
    Atom typ = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* daten = nullptr;
    // A length of 0 fetches no data; the returned type alone tells whether the property exists.
    const bool hat = XGetWindowProperty(d, w, wmState, 0, 0, False, AnyPropertyType, &typ, &format,
                                        &n, &rest, &daten) == Success &&
                     typ != None;
    if (daten) XFree(daten);
    // Bounds the search: w itself is depth 0, windows down to depth 5 are tested, and the children
    // of those at depth 5 are not visited.
    if (hat || tiefe > 4) return hat ? w : None;
    Window r = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    Window gefunden = None;
    if (XQueryTree(d, w, &r, &eltern, &kinder, &anzahl)) {
        for (unsigned int i = 0; i < anzahl && gefunden == None; ++i)
            gefunden = klientIn(d, kinder[i], tiefe + 1);
        if (kinder) XFree(kinder);
    }
    return gefunden;
}
} // namespace

void installiereFehlerbehandlung() {
    static std::once_flag einmal;
    // The handler is global to the process, not tied to a connection, so one installation serves
    // all threads.
    std::call_once(einmal, [] { XSetErrorHandler(merkeFehler); });
}

quint64 aktives(Display* d) {
    const Window wurzel = DefaultRootWindow(d);
    const auto aktiv = fensterListe(d, wurzel, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!aktiv.empty() && aktiv.front() != 0) return aktiv.front();
    Window fokus = None;
    int zustand = 0;
    XGetInputFocus(d, &fokus, &zustand);
    // None and PointerRoot are special focus values, not windows, and focus on the root names no
    // application.
    if (fokus == None || fokus == PointerRoot || fokus == wurzel) return 0;
    // The focus is often on an inner child window, so go up to the top level first and then down
    // to the client.
    const Window oben = oberstes(d, fokus);
    if (oben == None) return 0;
    const Window klient = klientIn(d, oben);
    return klient != None ? klient : oben;
}

std::optional<FrontFenster> beschreibe(Display* d, quint64 fenster) {
    if (fenster == 0) return std::nullopt;
    const Window w = fenster;
    XWindowAttributes attribute;
    if (!XGetWindowAttributes(d, w, &attribute)) return std::nullopt;
    FrontFenster f;
    f.fenster = fenster;
    f.sichtbar = attribute.map_state == IsViewable;
    int x = 0, y = 0;
    Window kind = None;
    // The x and y in the attributes are relative to the parent, which may be a frame. Translating
    // the window's own corner 0,0 gives root coordinates instead.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &kind);
    f.rahmen = QRect(x, y, attribute.width, attribute.height);
    XClassHint hinweis{nullptr, nullptr};
    if (XGetClassHint(d, w, &hinweis)) {
        f.name = QString::fromLocal8Bit(hinweis.res_name ? hinweis.res_name : "");
        f.klasse = QString::fromLocal8Bit(hinweis.res_class ? hinweis.res_class : "");
        if (hinweis.res_name) XFree(hinweis.res_name);
        if (hinweis.res_class) XFree(hinweis.res_class);
    }
    const auto pid = fensterListe(d, w, "_NET_WM_PID", XA_CARDINAL);
    if (!pid.empty()) f.pid = static_cast<qint64>(pid.front());
    f.titel = textEigenschaft(d, w, "_NET_WM_NAME");
    // Older programs set only WM_NAME, which XFetchName reads.
    if (f.titel.isEmpty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            f.titel = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return f;
}

std::vector<quint64> verwaltete(Display* d) {
    const Window wurzel = DefaultRootWindow(d);
    std::vector<quint64> liste;
    for (auto w : fensterListe(d, wurzel, "_NET_CLIENT_LIST", XA_WINDOW))
        liste.push_back(w);
    if (!liste.empty()) return liste;
    Window r = None, eltern = None;
    Window* kinder = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, wurzel, &r, &eltern, &kinder, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            // Under a reparenting window manager the root's children are frames, so look inside
            // for the client.
            Window klient = klientIn(d, kinder[i]);
            // Without a window manager nobody sets WM_STATE: take mapped windows with a class.
            XClassHint hinweis{nullptr, nullptr};
            XWindowAttributes attribute;
            // Skips override-redirect windows such as menus and tooltips, which are not managed as
            // application windows.
            if (klient == None && XGetWindowAttributes(d, kinder[i], &attribute) &&
                attribute.map_state == IsViewable && !attribute.override_redirect &&
                XGetClassHint(d, kinder[i], &hinweis)) {
                klient = kinder[i];
                XFree(hinweis.res_name);
                XFree(hinweis.res_class);
            }
            if (klient != None) liste.push_back(klient);
        }
        if (kinder) XFree(kinder);
    }
    return liste;
}
} // namespace X11Fenster
