/*
 * Answers the mapping of an override-redirect window of the wanted size with a synthetic left
 * click, over an X connection of its own. The constructor subscribes to the root's child events
 * and then leaves the connection to the thread, until the destructor has joined it. Create and
 * configure events fill a table of rectangles, where the map event looks its window up.
 */
#include "KlickBeimZeigen.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <QRect>

#include <unordered_map>

KlickBeimZeigen::KlickBeimZeigen(QSize groesse, QPoint punkt)
    : d_(XOpenDisplay(nullptr))
    , groesse_(groesse)
    , punkt_(punkt) {
    if (!d_) return;
    // Selected before the constructor returns: no map after it goes unseen.
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
    XSync(d_, False);
    faden_ = std::thread([this] { laufe(); });
}

KlickBeimZeigen::~KlickBeimZeigen() {
    ende_ = true;
    // Joined before the display closes, because the thread still uses the connection.
    if (faden_.joinable()) faden_.join();
    if (d_) XCloseDisplay(d_);
}

void KlickBeimZeigen::laufe() {
    // Places from the events alone: a query about a window gone meanwhile would be an X
    // error, which ends the process.
    std::unordered_map<unsigned long, QRect> orte;
    while (!ende_) {
        // XNextEvent would block on an empty queue; polling for at most 50 ms lets an idle thread
        // notice ende_.
        if (XPending(d_) == 0) {
            pollfd f{ConnectionNumber(d_), POLLIN, 0};
            poll(&f, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(d_, &e);
        switch (e.type) {
        case CreateNotify:
            if (e.xcreatewindow.override_redirect)
                orte[e.xcreatewindow.window] = QRect(e.xcreatewindow.x, e.xcreatewindow.y,
                                                     e.xcreatewindow.width, e.xcreatewindow.height);
            break;
        case ConfigureNotify:
            if (e.xconfigure.override_redirect)
                orte[e.xconfigure.window] =
                    QRect(e.xconfigure.x, e.xconfigure.y, e.xconfigure.width, e.xconfigure.height);
            break;
        case DestroyNotify:
            orte.erase(e.xdestroywindow.window);
            break;
        case MapNotify: {
            const auto ort = orte.find(e.xmap.window);
            if (!e.xmap.override_redirect || ort == orte.end() || ort->second.size() != groesse_)
                break;
            // A window at (300, 400) with punkt_ (10, 5) is clicked at (310, 405).
            const QPoint ziel = ort->second.topLeft() + punkt_;
            XTestFakeMotionEvent(d_, -1, ziel.x(), ziel.y(), CurrentTime);
            XTestFakeButtonEvent(d_, 1, True, CurrentTime);
            XTestFakeButtonEvent(d_, 1, False, CurrentTime);
            // Waits until the server has handled the click, and only then counts it.
            XSync(d_, False);
            ++klicks_;
            break;
        }
        default:
            break;
        }
    }
}
