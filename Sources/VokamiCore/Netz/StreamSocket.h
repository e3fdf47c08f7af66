#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QWebSocket>

// One WebSocket of the streaming client. Frames sent while the handshake is still running
// are kept and go out, in order, once it is open. An incoming frame or message larger
// than maxNachrichtBytes ends the connection. Every close of an open socket says goodbye
// with a close frame. Reports its end once, with a reason. Main thread only.
class StreamSocket : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxNachrichtBytes = 4 * 1024 * 1024;

    StreamSocket(const QNetworkRequest& anfrage, QObject* parent);

    bool offen() const;
    // False when the frame could not be handed to the socket.
    bool sendeText(const QByteArray& utf8);
    bool sendeBinaer(const QByteArray& daten);
    void ping();
    // Sends what is pending (also once a running handshake completes), closes, and deletes
    // itself.
    void schliesse();
    // Drops pending frames, closes at once (with a close frame when open) and deletes
    // itself; it outlives its parent just long enough to say goodbye.
    void verwirf();

signals:
    void textEmpfangen(const QByteArray& utf8);
    void verloren(const QString& grund);

private:
    struct Rahmen {
        bool text;
        QByteArray daten;
    };
    bool sende(const Rahmen& r);
    bool schreibe(const Rahmen& r);
    void melde(const QString& grund);
    QString grund() const;

    QWebSocket ws_;
    QList<Rahmen> ausstehend_;
    bool gemeldet_ = false;
    bool schliessend_ = false;
};
