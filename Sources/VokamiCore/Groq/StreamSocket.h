#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QWebSocket>

// One WebSocket of the streaming client. Frames sent while the handshake is still running
// are kept and go out, in order, once it is open. Reports its end once. Main thread only.
class StreamSocket : public QObject {
    Q_OBJECT
public:
    StreamSocket(const QNetworkRequest& anfrage, QObject* parent);

    bool offen() const;
    // False when the frame could not be handed to the socket.
    bool sendeText(const QByteArray& utf8);
    bool sendeBinaer(const QByteArray& daten);
    void ping();
    // Sends what is pending, closes, and deletes itself.
    void schliesse();
    // Drops the connection at once and deletes itself.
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
    void melde(const QString& grund);

    QWebSocket ws_;
    QList<Rahmen> ausstehend_;
    bool gemeldet_ = false;
    bool schliessend_ = false;
};
