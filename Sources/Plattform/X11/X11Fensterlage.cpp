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
template <typename T> using XcbAntwort = std::unique_ptr<T, Frei<T>>;

} // namespace

struct X11Fensterlage::Verbindung {
    xcb_connection_t* c = nullptr;
    xcb_window_t wurzel = 0;
    xcb_atom_t aktiv = 0, clientListe = 0, pid = 0, rahmen = 0, zustand = 0, versteckt = 0, typ = 0,
               typDesktop = 0, typDock = 0, vollbild = 0, unterstuetzt = 0, wmPruefung = 0,
               wmZustand = 0;

    ~Verbindung() {
        if (c) xcb_disconnect(c);
    }

    xcb_atom_t atom(const char* name) {
        XcbAntwort<xcb_intern_atom_reply_t> a(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
        return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A property request goes out at once; its answer is read later, so that all
    // requests of one look share a round trip.
    struct Frage {
        xcb_get_property_cookie_t keks{};
        xcb_atom_t art = XCB_ATOM_NONE;
        bool gestellt = false;
    };

    Frage frage(xcb_window_t fenster, xcb_atom_t name, xcb_atom_t art, uint32_t laenge = 1024) {
        return {xcb_get_property(c, 0, fenster, name, art, 0, laenge), art, true};
    }

    // The 32-bit items of a property, empty when it is absent or of another type.
    std::vector<uint32_t> antwort(const Frage& f) {
        if (!f.gestellt) return {};
        XcbAntwort<xcb_get_property_reply_t> a(xcb_get_property_reply(c, f.keks, nullptr));
        if (!a || a->type != f.art || a->format != 32) return {};
        const auto* werte = static_cast<const uint32_t*>(xcb_get_property_value(a.get()));
        return {werte, werte + xcb_get_property_value_length(a.get()) / 4};
    }

    // What a look needs of one window, asked in one go.
    struct FensterFragen {
        xcb_get_window_attributes_cookie_t attribute;
        xcb_get_geometry_cookie_t geometrie;
        Frage zustand, typ, rahmen;
    };
    struct FensterBild {
        bool sichtbar = false; // mapped, not minimised, not the desktop or a dock
        bool vollbild = false;
        std::optional<QSize> aussen; // frame included
    };

    FensterFragen frageFenster(xcb_window_t fenster) {
        return {xcb_get_window_attributes(c, fenster), xcb_get_geometry(c, fenster),
                frage(fenster, zustand, XCB_ATOM_ATOM), frage(fenster, typ, XCB_ATOM_ATOM),
                frage(fenster, rahmen, XCB_ATOM_CARDINAL, 4)};
    }

    // Reads every answer, also where an earlier one already decided.
    FensterBild antwort(const FensterFragen& f) {
        XcbAntwort<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, f.attribute, nullptr));
        XcbAntwort<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, f.geometrie, nullptr));
        const auto zustaende = antwort(f.zustand);
        const auto typen = antwort(f.typ);
        const auto r = antwort(f.rahmen);
        const auto hat = [](const std::vector<uint32_t>& liste, uint32_t wert) {
            return std::find(liste.begin(), liste.end(), wert) != liste.end();
        };
        FensterBild b;
        b.sichtbar = a && a->map_state == XCB_MAP_STATE_VIEWABLE && !hat(zustaende, versteckt) &&
                     !hat(typen, typDesktop) && !hat(typen, typDock);
        b.vollbild = hat(zustaende, vollbild);
        if (g) {
            int breite = g->width, hoehe = g->height;
            if (r.size() == 4) {
                breite += int(r[0] + r[1]);
                hoehe += int(r[2] + r[3]);
            }
            b.aussen = QSize(breite, hoehe);
        }
        return b;
    }

    // Whether an event reports a change of what a look reads. Titles and user times change
    // all the time; only the properties a look reads count.
    bool zaehlt(const xcb_generic_event_t* e, xcb_window_t wmFenster) const {
        const uint8_t art = e->response_type & 0x7f;
        if (art == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->window == wurzel)
                return p->atom == aktiv || p->atom == clientListe || p->atom == wmPruefung ||
                       p->atom == unterstuetzt;
            return p->atom == zustand || p->atom == typ || p->atom == wmZustand || p->atom == pid;
        }
        if (art == XCB_DESTROY_NOTIFY)
            return wmFenster != 0 &&
                   reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == wmFenster;
        return false;
    }

    // The top-level window (a child of the root) that holds the input focus; 0 if none.
    xcb_window_t fokusFenster() {
        XcbAntwort<xcb_get_input_focus_reply_t> f(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        if (!f || f->focus == XCB_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return 0;
        xcb_window_t fenster = f->focus;
        while (fenster != wurzel) {
            XcbAntwort<xcb_query_tree_reply_t> baum(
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
    x_->wmZustand = x_->atom("WM_STATE");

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
        geaendert = x_->zaehlt(e, wmBeobachtet_) || geaendert;
        std::free(e);
    }
    if (xcb_connection_has_error(x_->c)) {
        melder_->setEnabled(false);
        meldetAlles_ = false;
        return;
    }
    if (geaendert) emit vordergrundGeaendert();
}

void X11Fensterlage::leseVorgemerkte() {
    bool geaendert = false;
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(x_->c)) {
        geaendert = x_->zaehlt(e, wmBeobachtet_) || geaendert;
        std::free(e);
    }
    if (geaendert)
        QMetaObject::invokeMethod(
            this, [this] { emit vordergrundGeaendert(); }, Qt::QueuedConnection);
}

void X11Fensterlage::beobachte(std::vector<quint32> fenster, quint32 wm) {
    Verbindung& x = *x_;
    // The root keeps the mask it got at the start.
    std::erase(fenster, x.wurzel);
    std::sort(fenster.begin(), fenster.end());
    fenster.erase(std::unique(fenster.begin(), fenster.end()), fenster.end());
    const uint32_t keine = XCB_EVENT_MASK_NO_EVENT;
    const uint32_t eigenschaften = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const uint32_t ende = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    bool neu = false;
    // A window that is gone answers with an error event, which leseEreignisse() drops.
    for (quint32 f : beobachtet_)
        if (!std::binary_search(fenster.begin(), fenster.end(), f))
            xcb_change_window_attributes(x.c, f, XCB_CW_EVENT_MASK, &keine);
    for (quint32 f : fenster)
        if (!std::binary_search(beobachtet_.begin(), beobachtet_.end(), f)) {
            xcb_change_window_attributes(x.c, f, XCB_CW_EVENT_MASK, &eigenschaften);
            neu = true;
        }
    if (wm != wmBeobachtet_) {
        if (wmBeobachtet_ != 0)
            xcb_change_window_attributes(x.c, wmBeobachtet_, XCB_CW_EVENT_MASK, &keine);
        if (wm != 0) {
            xcb_change_window_attributes(x.c, wm, XCB_CW_EVENT_MASK, &ende);
            neu = true;
        }
    }
    beobachtet_ = std::move(fenster);
    wmBeobachtet_ = wm;
    xcb_flush(x.c);
    // A change between the look and these requests came unreported: one more look, once
    // the events are asked for, sees it.
    if (neu)
        QMetaObject::invokeMethod(
            this, [this] { emit vordergrundGeaendert(); }, Qt::QueuedConnection);
}

Fensterlage::Vordergrund X11Fensterlage::vordergrund() {
    if (!x_) return {};
    // Events that came in with the answers wait in xcb's queue, where the socket notifier
    // does not see them; one may tell of a change after the step that read it.
    struct Nachlese {
        X11Fensterlage* lage;
        ~Nachlese() { lage->leseVorgemerkte(); }
    } nachlese{this};
    Verbindung& x = *x_;
    // Each step sends all its requests before it waits for the first answer: a look costs
    // three round trips (and three wake-ups), however many windows the application has.
    const auto pruefF = x.frage(x.wurzel, x.wmPruefung, XCB_ATOM_WINDOW, 1);
    const auto unterstuetztF = x.frage(x.wurzel, x.unterstuetzt, XCB_ATOM_ATOM, 4096);
    const auto aktivF = x.frage(x.wurzel, x.aktiv, XCB_ATOM_WINDOW, 1);
    const auto listeF = x.frage(x.wurzel, x.clientListe, XCB_ATOM_WINDOW);
    const auto pruef = x.antwort(pruefF);
    const auto unterstuetzt = x.antwort(unterstuetztF);
    const auto aktiv = x.antwort(aktivF);
    const auto liste = x.antwort(listeF);

    const xcb_window_t wm = pruef.empty() ? 0 : pruef[0];
    const xcb_window_t vorne = aktiv.empty() ? 0 : aktiv[0];
    const auto selbstF = wm ? x.frage(wm, x.wmPruefung, XCB_ATOM_WINDOW, 1) : Verbindung::Frage{};
    const auto pidF = vorne ? x.frage(vorne, x.pid, XCB_ATOM_CARDINAL, 1) : Verbindung::Frage{};
    std::vector<std::pair<xcb_window_t, Verbindung::Frage>> andere;
    if (vorne)
        for (uint32_t f : liste)
            if (f != vorne) andere.emplace_back(f, x.frage(f, x.pid, XCB_ATOM_CARDINAL, 1));
    const auto selbst = x.antwort(selbstF);
    const auto pid = x.antwort(pidF);
    std::vector<xcb_window_t> fenster{vorne};
    for (const auto& [f, frage] : andere) {
        const auto p = x.antwort(frage);
        if (!pid.empty() && !p.empty() && p[0] == pid[0]) fenster.push_back(f);
    }

    // A running window manager that says it supports EWMH full screen: its check window
    // names itself, and _NET_SUPPORTED lists the state. A property left behind by a
    // window manager that has gone does not count.
    const bool ewmh =
        wm && !selbst.empty() && selbst[0] == wm &&
        std::find(unterstuetzt.begin(), unterstuetzt.end(), x.vollbild) != unterstuetzt.end();
    if (!ewmh) {
        // No word from a window manager: the focused window, by its size, which changes
        // unreported.
        meldetAlles_ = false;
        beobachte({}, 0);
        const xcb_window_t fokus = x.fokusFenster();
        if (fokus == 0) return {};
        const auto b = x.antwort(x.frageFenster(fokus));
        if (!b.sichtbar || !b.aussen) return {};
        return {std::nullopt, {*b.aussen}};
    }
    meldetAlles_ = true;
    if (!vorne) {
        beobachte({}, wm);
        return {false, {}};
    }
    beobachte({fenster.begin(), fenster.end()}, wm);

    // Without a PID the front application is known only by its active window.
    std::vector<Verbindung::FensterFragen> fragen;
    for (xcb_window_t f : fenster)
        fragen.push_back(x.frageFenster(f));
    Vordergrund v{false, {}};
    for (const auto& f : fragen) {
        const auto b = x.antwort(f);
        if (!b.sichtbar) continue;
        if (b.vollbild) v.vollbild = true;
        if (b.aussen) v.fenster.push_back(*b.aussen);
    }
    return v;
}
