/*
 * Opens a WebSocket in the constructor and passes received text on as UTF-8. Text and binary sends
 * meet in sende, which queues during the handshake; the connected handler then sends the queue.
 * Errors and disconnects meet in melde, which emits verloren at most once, and not after
 * schliessend_ is set. schliesse and verwirf set that flag, which also refuses further sends, and
 * both end in deleteLater.
 */
#include "VokamiCore/Groq/StreamSocket.h"

#include <QTimer>

StreamSocket::StreamSocket(const QNetworkRequest& anfrage, QObject* parent)
    : QObject(parent) {
    connect(&ws_, &QWebSocket::connected, this, [this] {
        // Taken out first, so the loop walks a list of its own that sende cannot append to.
        const auto rahmen = std::exchange(ausstehend_, {});
        for (const auto& r : rahmen)
            sende(r);
    });
    connect(&ws_, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { emit textEmpfangen(text.toUtf8()); });
    connect(&ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this] { melde(ws_.errorString()); });
    // After schliesse the disconnect is the expected end: it frees the object and reports nothing.
    connect(&ws_, &QWebSocket::disconnected, this, [this] {
        if (schliessend_) {
            deleteLater();
            return;
        }
        melde(ws_.errorString().isEmpty() ? QStringLiteral("Verbindung geschlossen")
                                          : ws_.errorString());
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
    if (!offen()) return false;
    // Both calls return bytes, so text is compared by its UTF-8 length: "ü" counts as 2.
    const qint64 n =
        r.text ? ws_.sendTextMessage(QString::fromUtf8(r.daten)) : ws_.sendBinaryMessage(r.daten);
    return n == r.daten.size();
}

void StreamSocket::schliesse() {
    if (schliessend_) return;
    if (!offen()) {
        verwirf();
        return;
    }
    schliessend_ = true;
    ws_.close();
    // A peer that never answers the close still lets us go.
    QTimer::singleShot(2000, this, [this] {
        ws_.abort();
        deleteLater();
    });
}

void StreamSocket::verwirf() {
    schliessend_ = true;
    ausstehend_.clear();
    ws_.abort();
    deleteLater();
}

void StreamSocket::melde(const QString& grund) {
    if (gemeldet_ || schliessend_) return;
    gemeldet_ = true;
    emit verloren(grund);
}
