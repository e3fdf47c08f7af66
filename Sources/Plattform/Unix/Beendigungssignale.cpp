/*
 * Carries SIGTERM and SIGINT from the signal handler into the event loop: a byte written to one
 * end of a socket pair wakes a notifier on the other, which empties the pair and quits. The pair
 * must exist before the handlers are set and outlive them, so construction and destruction run in
 * opposite order.
 */
#include "Plattform/Unix/Beendigungssignale.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only touch what is async-signal-safe: it writes one byte to this pipe.
int paar[2] = {-1, -1};

void behandle(int) {
    // write may change errno, which the interrupted code may be about to read.
    const int fehlerVorher = errno;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(paar[0], &b, 1);
    errno = fehlerVorher;
}

void setzeHandler(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace

Beendigungssignale::Beendigungssignale(QObject* parent)
    : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, paar) != 0) return;
    melder_ = std::make_unique<QSocketNotifier>(paar[1], QSocketNotifier::Read);
    connect(melder_.get(), &QSocketNotifier::activated, this, [] {
        char puffer[16];
        // The sockets do not block, so this ends once the pair is empty.
        while (::read(paar[1], puffer, sizeof puffer) > 0) {
        }
        QCoreApplication::quit();
    });
    setzeHandler(behandle);
}

Beendigungssignale::~Beendigungssignale() {
    if (!melder_) return;
    setzeHandler(SIG_DFL);
    melder_.reset();
    ::close(paar[0]);
    ::close(paar[1]);
    paar[0] = paar[1] = -1;
}
