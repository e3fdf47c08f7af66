/*
 * Follows one window's opacity property over an X connection separate from the test's. The
 * constructor prepares the connection, records a first value and then starts a thread in lauf(),
 * which adds a value per property notification and sets weg on unmap or destroy. From then on the
 * thread alone uses the connection, until the destructor has joined it. The test's thread sees
 * results only through the mutex-guarded list and the atomic flag.
 */
#include "Hilfen/DeckkraftZeuge.h"

#include "Hilfen/Warten.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include <poll.h>
#include <xcb/xcb.h>

struct DeckkraftZeuge::Zustand {
    xcb_connection_t* c = nullptr;
    xcb_window_t fenster = 0;
    xcb_atom_t deckkraft = XCB_ATOM_NONE;
    std::thread leser;
    std::atomic<bool> halt{false};
    std::atomic<bool> weg{false};
    mutable std::mutex mutex;
    // Guarded by mutex: the reader thread appends while werte() copies.
    QList<double> werte;

    // The property as it is now; 1 when unset, nothing once the window is gone.
    std::optional<double> lies() const {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, fenster, deckkraft, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (!r) return std::nullopt;
        double wert = 1.0;
        // An unset property comes back with format 0, so wert stays 1.0. Otherwise exactly one
        // 32-bit value is accepted and scaled: 0xffffffff gives 1.0, 0 gives 0.0.
        if (r->format == 32 && xcb_get_property_value_length(r) == 4)
            wert = double(*static_cast<const uint32_t*>(xcb_get_property_value(r))) / 0xffffffffu;
        std::free(r);
        return wert;
    }
    void merke(std::optional<double> wert) {
        if (!wert) return;
        const std::lock_guard sperre(mutex);
        werte.append(*wert);
    }
    void lauf() {
        pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
        while (!halt && !weg && !xcb_connection_has_error(c)) {
            xcb_generic_event_t* e = xcb_poll_for_event(c);
            // xcb_poll_for_event does not block. Sleeping only once it returns nothing matters
            // because waiting for the reply in lies() can queue events inside xcb, where poll() on
            // the socket would not see them. The 50 ms limit lets the loop notice halt on a quiet
            // connection.
            if (!e) {
                (void)::poll(&pfd, 1, 50);
                continue;
            }
            // The mask drops the top bit, which marks events sent with SendEvent, so they reach
            // the same cases.
            switch (e->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                if (p->window == fenster && p->atom == deckkraft)
                    merke(p->state == XCB_PROPERTY_DELETE ? 1.0 : lies());
                break;
            }
            case XCB_UNMAP_NOTIFY:
                if (reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == fenster)
                    weg = true;
                break;
            case XCB_DESTROY_NOTIFY:
                if (reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == fenster)
                    weg = true;
                break;
            default: // errors of requests about a window already gone, other events
                break;
            }
            std::free(e);
        }
    }
};

DeckkraftZeuge::DeckkraftZeuge(quint64 fenster)
    : z_(std::make_unique<Zustand>()) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that object must still be released. z_->c
    // stays null, which beobachtet() reports as false.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    z_->c = c;
    z_->fenster = xcb_window_t(fenster);
    static constexpr char name[] = "_NET_WM_WINDOW_OPACITY";
    if (xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr)) {
        z_->deckkraft = a->atom;
        std::free(a);
    }
    // Select first, then read: no change falls between the two.
    const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, z_->fenster, XCB_CW_EVENT_MASK, &maske);
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, z_->fenster), nullptr);
    const bool zuSehen = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    // The reply is null when the window does not exist, so that counts as not visible too.
    if (!zuSehen || z_->deckkraft == XCB_ATOM_NONE) {
        xcb_disconnect(c);
        z_->c = nullptr;
        return;
    }
    z_->merke(z_->lies());
    // Started last, when every field the thread reads is set. It holds a plain pointer to the
    // state, so it must end before z_ is destroyed.
    z_->leser = std::thread([z = z_.get()] { z->lauf(); });
}

DeckkraftZeuge::~DeckkraftZeuge() {
    // The order matters: stop, join, then disconnect, since the thread may still be using the
    // connection until join returns.
    z_->halt = true;
    if (z_->leser.joinable()) z_->leser.join();
    if (z_->c) xcb_disconnect(z_->c);
}

bool DeckkraftZeuge::beobachtet() const {
    return z_->c != nullptr;
}

QList<double> DeckkraftZeuge::werte() const {
    const std::lock_guard sperre(z_->mutex);
    return z_->werte;
}

bool DeckkraftZeuge::warteBisWeg(int maxMs) const {
    return beobachtet() && warteBis([&] { return z_->weg.load(); }, maxMs);
}

bool DeckkraftZeuge::warteAufWert(double wert, int maxMs) const {
    return beobachtet() && warteBis(
                               [&] {
                                   const QList<double> w = werte();
                                   // Only the newest value counts; an earlier one that reached
                                   // wert and fell again does not.
                                   return !w.isEmpty() && w.last() >= wert;
                               },
                               maxMs);
}

QList<double> DeckkraftZeuge::zwischenstufen(const QList<double>& werte) {
    QList<double> stufen;
    // Equal neighbours collapse into one step: 1, 0.5, 0.5, 0.25, 0 gives 0.5, 0.25. A value that
    // comes back after a different step is kept.
    for (const double w : werte)
        if (w > 0.001 && w < 0.999 && (stufen.isEmpty() || stufen.last() != w)) stufen.append(w);
    return stufen;
}
