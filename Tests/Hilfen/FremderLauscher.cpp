/*
 * Forks a child that drops to another user, binds a socket file and counts connections. Three
 * pipes join the two processes: one reports that the socket is ready, closing the second asks the
 * child to stop, and the third carries the count back. beende() runs that shutdown and reaps the
 * child.
 */
#include "FremderLauscher.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

FremderLauscher::FremderLauscher(const QString& ordner, const QString& socketdatei, bool lauschen) {
    // Encoded before the fork, because the child must not allocate memory.
    const QByteArray o = QFile::encodeName(ordner);
    const QByteArray n = QFile::encodeName(socketdatei);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero; otherwise bereit() stays false.
    if (size_t(n.size()) >= sizeof a.sun_path) return;
    std::memcpy(a.sun_path, n.constData(), size_t(n.size()));
    int bereit[2], steuerung[2], ergebnis[2];
    if (::pipe2(bereit, O_CLOEXEC) != 0) return;
    if (::pipe2(steuerung, O_CLOEXEC) != 0 || ::pipe2(ergebnis, O_CLOEXEC) != 0) {
        ::close(bereit[0]);
        ::close(bereit[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // System calls only: the test process has threads.
        ::close(bereit[0]);
        ::close(steuerung[1]);
        ::close(ergebnis[0]);
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        ::umask(0);
        if (::mkdir(o.constData(), 0777) != 0 && errno != EEXIST) ::_exit(4);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s < 0 || ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(s, 16) != 0)
            ::_exit(5);
        int anzahl = 0;
        if (::write(bereit[1], "1", 1) != 1) ::_exit(6);
        if (!lauschen) {
            [[maybe_unused]] const auto w = ::write(ergebnis[1], &anzahl, sizeof anzahl);
            ::_exit(0);
        }
        for (;;) {
            pollfd p[2] = {{s, POLLIN, 0}, {steuerung[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) continue;
            // The socket is non-blocking, so accept fails when the queue is empty and the loop
            // ends. Stopping is checked only afterwards, so connections already waiting are
            // counted.
            for (int c; (c = ::accept(s, nullptr, nullptr)) >= 0; ++anzahl)
                ::close(c);
            if (p[1].revents) break;
        }
        [[maybe_unused]] const auto w = ::write(ergebnis[1], &anzahl, sizeof anzahl);
        ::_exit(0);
    }
    ::close(bereit[1]);
    ::close(steuerung[0]);
    ::close(ergebnis[1]);
    steuerung_ = steuerung[1];
    ergebnis_ = ergebnis[0];
    char c = 0;
    // If the child exits early, its end of the pipe closes and read returns 0 instead of hanging.
    bereit_ = pid_ > 0 && ::read(bereit[0], &c, 1) == 1;
    ::close(bereit[0]);
}

FremderLauscher::~FremderLauscher() {
    beende();
}

// A second call finds everything closed and returns -1.
int FremderLauscher::beende() {
    if (steuerung_ >= 0) ::close(steuerung_);
    steuerung_ = -1;
    int anzahl = -1;
    if (ergebnis_ >= 0 && ::read(ergebnis_, &anzahl, sizeof anzahl) != sizeof anzahl) anzahl = -1;
    if (ergebnis_ >= 0) ::close(ergebnis_);
    ergebnis_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return anzahl;
}
