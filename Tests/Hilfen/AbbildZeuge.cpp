/*
 * Opens an X connection of its own, selects structure events on one window and lets a reader
 * thread append each map or unmap to a list. The state gets the connection only after the
 * selection succeeded, so a null connection means that nothing is watched and no thread runs. The
 * mutex guards the list between that thread and callers, who receive a copy. The destructor joins
 * the thread before it closes the connection the thread reads from.
 */
#include "Hilfen/AbbildZeuge.h"

#include "Hilfen/Warten.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <poll.h>
#include <xcb/xcb.h>

struct AbbildZeuge::Zustand {
    xcb_connection_t* c = nullptr;
    xcb_window_t fenster = 0;
    std::thread leser;
    std::atomic<bool> halt{false};
    mutable std::mutex mutex;
    QList<bool> wechsel;

    void lauf() {
        pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
        while (!halt && !xcb_connection_has_error(c)) {
            xcb_generic_event_t* e = xcb_poll_for_event(c);
            // With no event queued the thread sleeps for at most 50 ms before it checks halt
            // again, which bounds the join in the destructor.
            if (!e) {
                (void)::poll(&pfd, 1, 50);
                continue;
            }
            // The top bit marks events sent by a client with SendEvent. Without the mask such a
            // map event would arrive as 0x93 and not match XCB_MAP_NOTIFY, 0x13.
            const int art = e->response_type & 0x7f;
            if (art == XCB_MAP_NOTIFY &&
                reinterpret_cast<const xcb_map_notify_event_t*>(e)->window == fenster) {
                const std::lock_guard sperre(mutex);
                wechsel.append(true);
            } else if (art == XCB_UNMAP_NOTIFY &&
                       reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == fenster) {
                const std::lock_guard sperre(mutex);
                wechsel.append(false);
            }
            std::free(e);
        }
    }
};

AbbildZeuge::AbbildZeuge(quint64 fenster)
    : z_(std::make_unique<Zustand>()) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    z_->fenster = xcb_window_t(fenster);
    const uint32_t maske = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* fehler = xcb_request_check(
        c, xcb_change_window_attributes_checked(c, z_->fenster, XCB_CW_EVENT_MASK, &maske));
    if (fehler) {
        std::free(fehler);
        xcb_disconnect(c);
        return;
    }
    z_->c = c;
    z_->leser = std::thread([z = z_.get()] { z->lauf(); });
}

AbbildZeuge::~AbbildZeuge() {
    z_->halt = true;
    if (z_->leser.joinable()) z_->leser.join();
    if (z_->c) xcb_disconnect(z_->c);
}

bool AbbildZeuge::beobachtet() const {
    return z_->c != nullptr;
}

QList<bool> AbbildZeuge::wechsel() const {
    const std::lock_guard sperre(z_->mutex);
    return z_->wechsel;
}

bool AbbildZeuge::warteAufWechsel(qsizetype anzahl, int maxMs) const {
    return beobachtet() && warteBis([&] { return wechsel().size() >= anzahl; }, maxMs);
}
