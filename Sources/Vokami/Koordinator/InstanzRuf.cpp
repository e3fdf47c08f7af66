#include "Vokami/Koordinator/InstanzRuf.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray anfrage = QByteArrayLiteral("zeigePanel\n");
constexpr int fristMs = 1000;

// The peer of a connected local socket runs as our user.
bool vonUns(qintptr fd) {
    ucred cred{};
    socklen_t n = sizeof cred;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0 &&
           cred.uid == ::geteuid();
}

} // namespace

InstanzRuf::InstanzRuf(QObject* parent)
    : QObject(parent) {}

InstanzRuf::~InstanzRuf() = default;

bool InstanzRuf::lausche(int deskriptor) {
    const int kopie = deskriptor < 0 ? -1 : ::fcntl(deskriptor, F_DUPFD_CLOEXEC, 0);
    server_ = std::make_unique<QLocalServer>();
    if (kopie < 0 || !server_->listen(qintptr(kopie))) {
        if (kopie >= 0 && !server_->isListening()) ::close(kopie);
        log().schreibe(
            QStringLiteral("FEHLER: Instanz-Ruf: ") +
            (kopie < 0 ? QStringLiteral("keine Instanzsperre") : server_->errorString()));
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanzRuf::nimmAn);
    return true;
}

void InstanzRuf::nimmAn() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (!vonUns(s->socketDescriptor())) {
            log().schreibe(QStringLiteral("Instanz-Ruf eines anderen Benutzers abgewiesen"));
            s->abort();
            s->deleteLater();
            continue;
        }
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
}

bool InstanzRuf::rufe(const QString& name) {
    QLocalSocket s;
    s.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    s.connectToServer(name);
    if (!s.waitForConnected(fristMs)) return false;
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
