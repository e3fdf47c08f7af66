#include "Vokami/Koordinator/InstanzRuf.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

const QByteArray anfrage = QByteArrayLiteral("zeigePanel\n");
constexpr int fristMs = 1000;

} // namespace

InstanzRuf::InstanzRuf(QString pfad, QObject* parent)
    : QObject(parent)
    , pfad_(std::move(pfad)) {}

InstanzRuf::~InstanzRuf() = default;

QString InstanzRuf::standardPfad() {
    return Pfade::laufzeit() + QStringLiteral("/vokami.ruf");
}

bool InstanzRuf::lausche() {
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad_).absolutePath());
    // Only the lock holder listens, so a socket file here is a crashed run's.
    QLocalServer::removeServer(pfad_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(pfad_)) {
        log().schreibe(QStringLiteral("FEHLER: Instanz-Ruf: ") + server_->errorString());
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

bool InstanzRuf::rufe(const QString& pfad) {
    QLocalSocket s;
    s.connectToServer(pfad);
    if (!s.waitForConnected(fristMs)) return false;
    s.write(anfrage);
    const bool ok = s.waitForBytesWritten(fristMs);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(fristMs);
    return ok;
}
