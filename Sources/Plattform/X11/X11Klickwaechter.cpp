/*
 * Reports left and right mouse presses anywhere on the screen as a Qt signal with their root
 * position. starte opens the connection, selects raw button events and starts a thread; laufe
 * sleeps there on two descriptors, the X connection and an eventfd, and hands each press to the
 * object's own thread. The destructor uses the eventfd to wake the thread, joins it and only then
 * closes what it was using.
 */
#include "Plattform/X11/X11Klickwaechter.h"

#include "Plattform/X11/XVerbindungsverlust.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QMetaObject>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

// X11 last: its macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

const QString klickFehlerPraefix = QStringLiteral("FEHLER: Klickwächter: %1");

// Under Wayland no client sees the others' clicks: say so once and report nothing.
class KeinKlickwaechter final : public Klickwaechter {
public:
    using Klickwaechter::Klickwaechter;
    bool starte() override {
        log().schreibe(
            klickFehlerPraefix.arg(QStringLiteral("Wayland-Sitzung: keine globalen Klicks")));
        return false;
    }
};

Display* alsDisplay(void* d) {
    return static_cast<Display*>(d);
}

} // namespace

// The session type decides, not whether an X server answers, since XWayland can provide one in a
// Wayland session too. Any other value, or none, gives the X11 variant, which finds out in starte
// whether it can work.
std::unique_ptr<Klickwaechter> erzeugeKlickwaechter(QObject* parent) {
    if (qEnvironmentVariable("XDG_SESSION_TYPE")
            .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return std::make_unique<KeinKlickwaechter>(parent);
    return std::make_unique<X11Klickwaechter>(QByteArray{}, parent);
}

X11Klickwaechter::X11Klickwaechter(QByteArray display, QObject* parent)
    : Klickwaechter(parent)
    , displayName_(std::move(display)) {}

X11Klickwaechter::~X11Klickwaechter() {
    if (XVerbindungsverlust::verloren()) {
        // The thread may be parked in Xlib for good, holding the display: left alone.
        if (thread_.joinable()) thread_.detach();
        return;
    }
    if (thread_.joinable()) {
        // Set before the write, so that the woken thread sees it. An eventfd takes exactly eight
        // bytes, hence the uint64_t.
        ende_.store(true);
        const uint64_t eins = 1;
        [[maybe_unused]] auto n = ::write(weckFd_, &eins, sizeof eins);
        thread_.join();
    }
    if (display_) XCloseDisplay(alsDisplay(display_));
    if (weckFd_ >= 0) ::close(weckFd_);
}

// A second call while the thread runs changes nothing and returns true. A failed one closes its
// connection and starts no thread, so it can be repeated.
bool X11Klickwaechter::starte() {
    if (thread_.joinable()) return true;
    Display* d = XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData());
    if (!d) {
        log().schreibe(klickFehlerPraefix.arg(QStringLiteral("kein X-Server")));
        return false;
    }
    XVerbindungsverlust::behuete(d);
    // major and minor go in as the version wanted, 2.0, and come back as the one the server
    // offers. xiOpcode_ is kept because laufe recognises the extension's events by it.
    int ereignis = 0, fehler = 0, major = 2, minor = 0;
    if (!XQueryExtension(d, "XInputExtension", &xiOpcode_, &ereignis, &fehler) ||
        XIQueryVersion(d, &major, &minor) != Success || major < 2) {
        log().schreibe(klickFehlerPraefix.arg(QStringLiteral("XInput 2 fehlt")));
        XCloseDisplay(d);
        return false;
    }
    weckFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (weckFd_ < 0) {
        log().schreibe(klickFehlerPraefix.arg(QStringLiteral("eventfd")));
        XCloseDisplay(d);
        return false;
    }
    // A bit per event type. Raw events are selected on the root window and arrive whichever window
    // the pointer is over; asking the master devices avoids a second report of the same press from
    // the physical device.
    unsigned char maske[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(maske, XI_RawButtonPress);
    XIEventMask em{XIAllMasterDevices, int(sizeof maske), maske};
    XISelectEvents(d, DefaultRootWindow(d), &em, 1);
    XSync(d, False);
    // Set before the thread starts, as laufe reads it; from then on the connection belongs to that
    // thread until the join.
    display_ = d;
    thread_ = std::thread([this] { laufe(); });
    return true;
}

void X11Klickwaechter::laufe() {
    // Linux limits thread names to 15 characters; this one has 13.
    pthread_setname_np(pthread_self(), "vokami-klicks");
    Display* d = alsDisplay(display_);
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {weckFd_, POLLIN, 0}};
    while (!ende_.load()) {
        // Empties Xlib's queue before the poll, which sees only the socket and would sleep over
        // events already read.
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != GenericEvent || ev.xcookie.extension != xiOpcode_) continue;
            // The event's content has to be fetched separately and freed again, so the button is
            // copied out first. Another event type gives button 0, which the filter below drops.
            if (!XGetEventData(d, &ev.xcookie)) continue;
            const int knopf = ev.xcookie.evtype == XI_RawButtonPress
                                  ? static_cast<XIRawEvent*>(ev.xcookie.data)->detail
                                  : 0;
            XFreeEventData(d, &ev.xcookie);
            // Left and right only: wheel steps arrive as buttons 4 to 7.
            if (knopf != 1 && knopf != 3) continue;
            Window wurzel = 0, kind = 0;
            int x = 0, y = 0, wx = 0, wy = 0;
            unsigned int zustand = 0;
            // A raw event does not carry the position on the root, so the pointer is asked: the
            // point is where it stands at this moment, a little after the press.
            XQueryPointer(d, DefaultRootWindow(d), &wurzel, &kind, &x, &y, &wx, &wy, &zustand);
            // Queued on this object: dropped unread should it be gone by then.
            QMetaObject::invokeMethod(
                this, [this, punkt = QPoint(x, y)] { emit gedrueckt(punkt); },
                Qt::QueuedConnection);
        }
        // Without a time limit, so only an event or the eventfd ends the sleep. An interrupted
        // call goes back through the test of ende_.
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents & POLLIN) {
            // Reading sets the counter back to zero; otherwise the descriptor would stay readable
            // and poll would return at once each time.
            uint64_t zaehler = 0;
            [[maybe_unused]] auto n = ::read(weckFd_, &zaehler, sizeof zaehler);
        }
    }
}
