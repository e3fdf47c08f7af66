#include "Hilfen/BildZeuge.h"

#include <atomic>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

namespace {

// Parts of one repaint reach the server within this many milliseconds of each other.
constexpr unsigned long bildLuecke = 5;

} // namespace

struct BildZeuge::Zustand {
    Display* d = nullptr;
    int damageEreignis = 0;
    std::thread leser;
    std::atomic<bool> halt{false};
    std::atomic<qint64> bilder{0};

    void lauf() {
        pollfd pfd{ConnectionNumber(d), POLLIN, 0};
        unsigned long letzte = 0;
        bool erstes = true;
        while (!halt) {
            if (!XPending(d)) {
                (void)::poll(&pfd, 1, 50);
                continue;
            }
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != damageEreignis + XDamageNotify) continue;
            const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(ev);
            if (erstes || n.timestamp - letzte > bildLuecke) ++bilder;
            erstes = false;
            letzte = n.timestamp;
        }
    }
};

BildZeuge::BildZeuge(quint64 fenster)
    : z_(std::make_unique<Zustand>()) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    int fehler = 0;
    if (!XDamageQueryExtension(d, &z_->damageEreignis, &fehler)) {
        XCloseDisplay(d);
        return;
    }
    XDamageCreate(d, Drawable(fenster), XDamageReportRawRectangles);
    XSync(d, False);
    z_->d = d;
    z_->leser = std::thread([z = z_.get()] { z->lauf(); });
}

BildZeuge::~BildZeuge() {
    z_->halt = true;
    if (z_->leser.joinable()) z_->leser.join();
    // Closing the connection frees the damage object, also when the window has gone
    // first, where destroying it would be an error.
    if (z_->d) XCloseDisplay(z_->d);
}

bool BildZeuge::beobachtet() const {
    return z_->d != nullptr;
}

qint64 BildZeuge::bilder() const {
    return z_->bilder;
}
