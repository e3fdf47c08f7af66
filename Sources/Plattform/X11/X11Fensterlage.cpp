#include "Plattform/X11/X11Fensterlage.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <xcb/xcb.h>

namespace {

template <typename T> struct Frei {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Antwort = std::unique_ptr<T, Frei<T>>;

} // namespace

struct X11Fensterlage::Verbindung {
    xcb_connection_t* c = nullptr;
    xcb_window_t wurzel = 0;
    xcb_atom_t aktiv = 0, clientListe = 0, pid = 0, rahmen = 0, zustand = 0, versteckt = 0, typ = 0,
               typDesktop = 0, typDock = 0, vollbild = 0, unterstuetzt = 0, wmPruefung = 0;

    ~Verbindung() {
        if (c) xcb_disconnect(c);
    }

    xcb_atom_t atom(const char* name) {
        Antwort<xcb_intern_atom_reply_t> a(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
        return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit items of a property, empty when it is absent or of another type.
    std::vector<uint32_t> eigenschaft(xcb_window_t fenster, xcb_atom_t name, xcb_atom_t art,
                                      uint32_t laenge = 1024) {
        Antwort<xcb_get_property_reply_t> a(xcb_get_property_reply(
            c, xcb_get_property(c, 0, fenster, name, art, 0, laenge), nullptr));
        if (!a || a->type != art || a->format != 32) return {};
        const auto* werte = static_cast<const uint32_t*>(xcb_get_property_value(a.get()));
        return {werte, werte + xcb_get_property_value_length(a.get()) / 4};
    }

    bool hatZustand(xcb_window_t fenster, xcb_atom_t welcher) {
        const auto liste = eigenschaft(fenster, zustand, XCB_ATOM_ATOM);
        return std::find(liste.begin(), liste.end(), welcher) != liste.end();
    }

    // Mapped, not minimised, not the desktop or a dock.
    bool sichtbar(xcb_window_t fenster) {
        Antwort<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, fenster), nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE || hatZustand(fenster, versteckt))
            return false;
        for (uint32_t t : eigenschaft(fenster, typ, XCB_ATOM_ATOM))
            if (t == typDesktop || t == typDock) return false;
        return true;
    }

    std::optional<QSize> aussenGroesse(xcb_window_t fenster) {
        Antwort<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, fenster), nullptr));
        if (!g) return std::nullopt;
        int breite = g->width, hoehe = g->height;
        const auto r = eigenschaft(fenster, rahmen, XCB_ATOM_CARDINAL, 4);
        if (r.size() == 4) {
            breite += int(r[0] + r[1]);
            hoehe += int(r[2] + r[3]);
        }
        return QSize(breite, hoehe);
    }

    // A running window manager that says it supports EWMH full screen: its check window
    // names itself, and _NET_SUPPORTED lists the state. A property left behind by a
    // window manager that has gone does not count.
    bool ewmhVollbild() {
        const auto pruef = eigenschaft(wurzel, wmPruefung, XCB_ATOM_WINDOW, 1);
        if (pruef.empty() || pruef[0] == 0) return false;
        const auto selbst = eigenschaft(pruef[0], wmPruefung, XCB_ATOM_WINDOW, 1);
        if (selbst.empty() || selbst[0] != pruef[0]) return false;
        const auto liste = eigenschaft(wurzel, unterstuetzt, XCB_ATOM_ATOM, 4096);
        return std::find(liste.begin(), liste.end(), vollbild) != liste.end();
    }

    // The top-level window (a child of the root) that holds the input focus; 0 if none.
    xcb_window_t fokusFenster() {
        Antwort<xcb_get_input_focus_reply_t> f(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        if (!f || f->focus == XCB_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return 0;
        xcb_window_t fenster = f->focus;
        while (fenster != wurzel) {
            Antwort<xcb_query_tree_reply_t> baum(
                xcb_query_tree_reply(c, xcb_query_tree(c, fenster), nullptr));
            if (!baum) return 0;
            if (baum->parent == wurzel) return fenster;
            fenster = baum->parent;
        }
        return 0;
    }
};

std::unique_ptr<Fensterlage> erzeugeFensterlage(QObject* parent) {
    return std::make_unique<X11Fensterlage>(QByteArray{}, parent);
}

X11Fensterlage::X11Fensterlage(const QByteArray& display, QObject* parent)
    : Fensterlage(parent) {
    int bildschirm = 0;
    xcb_connection_t* c =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &bildschirm);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    x_ = std::make_unique<Verbindung>();
    x_->c = c;
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < bildschirm && it.rem; ++i)
        xcb_screen_next(&it);
    x_->wurzel = it.data->root;
    x_->aktiv = x_->atom("_NET_ACTIVE_WINDOW");
    x_->clientListe = x_->atom("_NET_CLIENT_LIST");
    x_->pid = x_->atom("_NET_WM_PID");
    x_->rahmen = x_->atom("_NET_FRAME_EXTENTS");
    x_->zustand = x_->atom("_NET_WM_STATE");
    x_->versteckt = x_->atom("_NET_WM_STATE_HIDDEN");
    x_->typ = x_->atom("_NET_WM_WINDOW_TYPE");
    x_->typDesktop = x_->atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    x_->typDock = x_->atom("_NET_WM_WINDOW_TYPE_DOCK");
    x_->vollbild = x_->atom("_NET_WM_STATE_FULLSCREEN");
    x_->unterstuetzt = x_->atom("_NET_SUPPORTED");
    x_->wmPruefung = x_->atom("_NET_SUPPORTING_WM_CHECK");

    const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, x_->wurzel, XCB_CW_EVENT_MASK, &maske);
    xcb_flush(c);
    melder_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(melder_, &QSocketNotifier::activated, this, &X11Fensterlage::leseEreignisse);
}

X11Fensterlage::~X11Fensterlage() = default;

void X11Fensterlage::leseEreignisse() {
    if (!x_) return;
    bool geaendert = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(x_->c)) {
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if (p->window == x_->wurzel && p->atom == x_->aktiv) geaendert = true;
        }
        std::free(e);
    }
    if (xcb_connection_has_error(x_->c)) {
        melder_->setEnabled(false);
        return;
    }
    if (geaendert) emit aktivesFensterGeaendert();
}

Fensterlage::Vordergrund X11Fensterlage::vordergrund() {
    if (!x_) return {};
    if (!x_->ewmhVollbild()) {
        // No word from a window manager: the focused window, by its size.
        const xcb_window_t fokus = x_->fokusFenster();
        if (fokus == 0 || !x_->sichtbar(fokus)) return {};
        const auto groesse = x_->aussenGroesse(fokus);
        if (!groesse) return {};
        return {std::nullopt, {*groesse}};
    }
    const auto aktiv = x_->eigenschaft(x_->wurzel, x_->aktiv, XCB_ATOM_WINDOW, 1);
    if (aktiv.empty() || aktiv[0] == 0) return {false, {}};
    const xcb_window_t vorne = aktiv[0];

    // Without a PID the front application is known only by its active window.
    std::vector<xcb_window_t> fenster{vorne};
    const auto pid = x_->eigenschaft(vorne, x_->pid, XCB_ATOM_CARDINAL, 1);
    if (!pid.empty()) {
        for (uint32_t f : x_->eigenschaft(x_->wurzel, x_->clientListe, XCB_ATOM_WINDOW)) {
            if (f == vorne) continue;
            const auto p = x_->eigenschaft(f, x_->pid, XCB_ATOM_CARDINAL, 1);
            if (!p.empty() && p[0] == pid[0]) fenster.push_back(f);
        }
    }
    Vordergrund v{false, {}};
    for (xcb_window_t f : fenster) {
        if (!x_->sichtbar(f)) continue;
        if (x_->hatZustand(f, x_->vollbild)) v.vollbild = true;
        if (auto g = x_->aussenGroesse(f)) v.fenster.push_back(*g);
    }
    return v;
}
