#include "Vokami/Koordinator/InstanzRuf.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Grundlagen/Planer.h"

#include <QLocalSocket>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray anfrage = QByteArrayLiteral("zeigePanel\n");
constexpr int fristMs = 1000;
// Connections taken per wake-up: a flood leaves the rest to the next turn of the event
// loop, so it never holds the main thread for long.
constexpr int jeWeckruf = 256;

// The peer of a connected local socket runs as our user.
bool vonUns(qintptr fd) {
    ucred cred{};
    socklen_t n = sizeof cred;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0 &&
           cred.uid == ::geteuid();
}

} // namespace

InstanzRuf::InstanzRuf(QObject* parent)
    : InstanzRuf(standardPlaner(), parent) {}

InstanzRuf::InstanzRuf(Planer& planer, QObject* parent)
    : QObject(parent)
    , planer_(planer) {}

InstanzRuf::~InstanzRuf() {
    melder_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool InstanzRuf::lausche(int deskriptor) {
    const int kopie = deskriptor < 0 ? -1 : ::fcntl(deskriptor, F_DUPFD_CLOEXEC, 0);
    // Accepting must never block the main thread; the flag is shared with the lock's own
    // descriptor, which only listens.
    if (kopie < 0 || ::fcntl(kopie, F_SETFL, ::fcntl(kopie, F_GETFL) | O_NONBLOCK) != 0) {
        const QString grund = kopie < 0 ? QStringLiteral("keine Instanzsperre")
                                        : QString::fromLocal8Bit(std::strerror(errno));
        if (kopie >= 0) ::close(kopie);
        log().schreibe(QStringLiteral("FEHLER: Instanz-Ruf: ") + grund);
        return false;
    }
    fd_ = kopie;
    melder_ = std::make_unique<QSocketNotifier>(qintptr(fd_), QSocketNotifier::Read);
    connect(melder_.get(), &QSocketNotifier::activated, this, &InstanzRuf::nimmAn);
    return true;
}

// Raw accept and close: a flood of foreign connections allocates nothing and writes
// nothing per connection.
void InstanzRuf::nimmAn() {
    for (int i = 0; i < jeWeckruf; ++i) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return; // EAGAIN, or an error the next wake-up sees again
        }
        if (!vonUns(fd)) {
            ::close(fd);
            zaehleAbweisung();
            continue;
        }
        bedieneEigene(fd);
    }
}

void InstanzRuf::bedieneEigene(int fd) {
    auto* s = new QLocalSocket(this);
    if (!s->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        delete s;
        return;
    }
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
        // One short fixed line; anything longer or different is dropped.
        if (s->bytesAvailable() > anfrage.size() * 2) {
            s->abort();
            return;
        }
        if (!s->canReadLine()) return;
        const QByteArray zeile = s->readLine(anfrage.size() + 1);
        s->disconnectFromServer();
        if (zeile == anfrage && beiRuf) beiRuf();
    });
}

void InstanzRuf::zaehleAbweisung() {
    ++abgewiesen_;
    if (!gedrosselt_) protokolliereAbweisungen();
}

// The first refusal is logged at once; what follows within a minute goes into one line a
// minute later, so a flood costs one line a minute however fast it comes.
void InstanzRuf::protokolliereAbweisungen() {
    if (abgewiesen_ == 0) {
        gedrosselt_ = false;
        return;
    }
    log().schreibe(abgewiesen_ == 1
                       ? QStringLiteral("Instanz-Ruf eines anderen Benutzers abgewiesen")
                       : QStringLiteral("Instanz-Ruf eines anderen Benutzers abgewiesen "
                                        "(%1-mal in der letzten Minute)")
                             .arg(abgewiesen_));
    abgewiesen_ = 0;
    gedrosselt_ = true;
    planer_.plane(protokollAbstandMs, this, [this] { protokolliereAbweisungen(); });
}

bool InstanzRuf::rufe(const QString& name) {
    const int fd = EinzelInstanz::verbinde(name);
    if (fd < 0) return false;
    QLocalSocket s;
    if (!s.setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        return false;
    }
    // Whoever holds the name must be us: the request says nothing, but the answer "it
    // runs" would be wrong.
    if (!vonUns(s.socketDescriptor())) {
        s.abort();
        return false;
    }
    s.write(anfrage);
    const bool ok = s.waitForBytesWritten(fristMs);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(fristMs);
    return ok;
}
