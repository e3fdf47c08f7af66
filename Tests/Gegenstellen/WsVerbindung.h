#pragma once

#include "Gegenstellen/HttpGegenstelle.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;

// One frame as the peer received it (control frames included, so tests see pings).
struct WsRahmen {
    enum class Art { text, binaer, ping, pong, schliessen };
    Art art = Art::text;
    QByteArray daten;
    QString text() const { return QString::fromUtf8(daten); }
};

// The server side of one WebSocket connection, framed by hand so that the tests see
// every frame the client sends (pings included) and can send anything in any order.
class WsVerbindung : public QObject {
    Q_OBJECT
public:
    WsVerbindung(QTcpSocket* socket, Anfrage handshake, QObject* parent);

    const Anfrage& handshake() const { return handshake_; }
    QList<WsRahmen> empfangen() const { return empfangen_; }
    QList<WsRahmen> empfangen(WsRahmen::Art art) const;
    QStringList texte() const; // received text messages, in order
    bool offen() const;

    // Answer pings with pongs (on by default).
    void setzePongAntworten(bool an) { pongAntworten_ = an; }

    void sendeText(const QString& text);
    void sendeBinaer(const QByteArray& daten);
    void sendePing(const QByteArray& daten = {});
    void schliesse(quint16 code = 1000);
    void trenne(); // drop the TCP connection without a close frame

    // Bytes that were read together with the handshake.
    void fuettere(const QByteArray& daten);

signals:
    void rahmenErhalten(const WsRahmen& rahmen);
    void getrennt();

private:
    void lese();
    void verarbeite();
    void sende(quint8 opcode, const QByteArray& daten);

    QPointer<QTcpSocket> socket_;
    Anfrage handshake_;
    QByteArray puffer_;
    QByteArray fragmente_;
    quint8 fragmentOpcode_ = 0;
    QList<WsRahmen> empfangen_;
    bool pongAntworten_ = true;
    bool geschlossen_ = false;
};
