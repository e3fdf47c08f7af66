#include "VokamiCore/Netz/StreamSocket.h"

#include <QCoreApplication>
#include <QTimer>

StreamSocket::StreamSocket(const QNetworkRequest& anfrage, QObject* parent)
    : QObject(parent) {
    // Qt would otherwise assemble a message of any size in memory.
    ws_.setMaxAllowedIncomingFrameSize(maxNachrichtBytes);
    ws_.setMaxAllowedIncomingMessageSize(maxNachrichtBytes);
    connect(&ws_, &QWebSocket::connected, this, [this] {
        const auto rahmen = std::exchange(ausstehend_, {});
        for (const auto& r : rahmen)
            schreibe(r);
        if (schliessend_) ws_.close(); // asked to close while the handshake ran
    });
    connect(&ws_, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { emit textEmpfangen(text.toUtf8()); });
    connect(&ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this] { melde(grund()); });
    connect(&ws_, &QWebSocket::disconnected, this, [this] {
        if (schliessend_) {
            deleteLater();
            return;
        }
        melde(grund());
    });
    ws_.open(anfrage);
}

bool StreamSocket::offen() const {
    return ws_.state() == QAbstractSocket::ConnectedState;
}

bool StreamSocket::sendeText(const QByteArray& utf8) {
    return sende({true, utf8});
}
bool StreamSocket::sendeBinaer(const QByteArray& daten) {
    return sende({false, daten});
}

void StreamSocket::ping() {
    if (offen()) ws_.ping();
}

bool StreamSocket::sende(const Rahmen& r) {
    if (schliessend_) return false;
    if (ws_.state() == QAbstractSocket::ConnectingState) {
        ausstehend_.append(r);
        return true;
    }
    return schreibe(r);
}

bool StreamSocket::schreibe(const Rahmen& r) {
    if (!offen()) return false;
    const qint64 n =
        r.text ? ws_.sendTextMessage(QString::fromUtf8(r.daten)) : ws_.sendBinaryMessage(r.daten);
    return n == r.daten.size();
}

void StreamSocket::schliesse() {
    if (schliessend_) return;
    schliessend_ = true;
    // A peer that never answers the handshake or the close still lets us go.
    QTimer::singleShot(2000, this, [this] {
        ws_.abort();
        deleteLater();
    });
    // Still connecting: the pending frames go out first, then it closes.
    if (ws_.state() == QAbstractSocket::ConnectingState) return;
    if (!offen()) {
        ws_.abort();
        deleteLater();
        return;
    }
    ws_.close();
}

void StreamSocket::verwirf() {
    ausstehend_.clear();
    if (!schliessend_ && offen()) {
        // Lives on until the goodbye is out, also when its owner goes away now; the
        // application takes it when the event loop has already ended.
        if (auto* app = QCoreApplication::instance()) setParent(app);
        schliesse();
        return;
    }
    schliessend_ = true;
    ws_.abort();
    deleteLater();
}

QString StreamSocket::grund() const {
    // Qt's socket errors have real texts; a close (ours after a protocol error or an
    // oversized message, or the peer's) only has its code and reason.
    if (ws_.error() != QAbstractSocket::UnknownSocketError) return ws_.errorString();
    const int code = ws_.closeCode();
    const QString text = ws_.closeReason();
    if (code == QWebSocketProtocol::CloseCodeNormal && text.isEmpty())
        return QStringLiteral("Verbindung geschlossen");
    return QStringLiteral("Verbindung geschlossen (Code %1%2)")
        .arg(code)
        .arg(text.isEmpty() ? QString() : QStringLiteral(": ") + text);
}

void StreamSocket::melde(const QString& grund) {
    if (gemeldet_ || schliessend_) return;
    gemeldet_ = true;
    emit verloren(grund);
}
