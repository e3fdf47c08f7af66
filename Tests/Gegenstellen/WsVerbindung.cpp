/*
 * Speaks the server side of the WebSocket protocol on a socket whose HTTP handshake is already
 * done. Incoming bytes, from the socket through lese() or from the handshake read through
 * fuettere(), collect in puffer_, and verarbeite() cuts whole frames from it, joins fragments,
 * records the result in empfangen_ and emits it. Outgoing messages and the automatic pong and
 * close replies all pass through sende(). geschlossen_ is shared by both directions and keeps the
 * close frame from being answered twice.
 */
#include "Gegenstellen/WsVerbindung.h"

#include <QTcpSocket>
#include <QtEndian>

namespace {
constexpr quint8 opFortsetzung = 0x0;
constexpr quint8 opText = 0x1;
constexpr quint8 opBinaer = 0x2;
constexpr quint8 opSchliessen = 0x8;
constexpr quint8 opPing = 0x9;
constexpr quint8 opPong = 0xA;
} // namespace

WsVerbindung::WsVerbindung(QTcpSocket* socket, Anfrage handshake, QObject* parent)
    : QObject(parent)
    , socket_(socket)
    , handshake_(std::move(handshake)) {
    // readyRead does not fire again for bytes already taken from the socket, so those read with
    // the handshake have to be passed to fuettere().
    connect(socket, &QTcpSocket::readyRead, this, &WsVerbindung::lese);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        geschlossen_ = true;
        emit getrennt();
    });
}

QList<WsRahmen> WsVerbindung::empfangen(WsRahmen::Art art) const {
    QList<WsRahmen> ergebnis;
    for (const auto& r : empfangen_)
        if (r.art == art) ergebnis.append(r);
    return ergebnis;
}

QStringList WsVerbindung::texte() const {
    QStringList ergebnis;
    for (const auto& r : empfangen_)
        if (r.art == WsRahmen::Art::text) ergebnis.append(r.text());
    return ergebnis;
}

bool WsVerbindung::offen() const {
    // False as soon as a close was sent or answered, even while the socket is still writing its
    // last bytes.
    return socket_ && !geschlossen_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void WsVerbindung::sendeText(const QString& text) {
    sende(opText, text.toUtf8());
}
void WsVerbindung::sendeBinaer(const QByteArray& daten) {
    sende(opBinaer, daten);
}
void WsVerbindung::sendePing(const QByteArray& daten) {
    sende(opPing, daten);
}

void WsVerbindung::schliesse(quint16 code) {
    QByteArray nutzlast(2, '\0');
    // The code goes out high byte first: 1000 becomes 03 E8.
    qToBigEndian(code, nutzlast.data());
    sende(opSchliessen, nutzlast);
    // Set before the client's reply arrives, so verarbeite() records that close frame without
    // sending another.
    geschlossen_ = true;
    if (socket_) socket_->disconnectFromHost();
}

void WsVerbindung::trenne() {
    if (socket_) socket_->abort();
}

void WsVerbindung::fuettere(const QByteArray& daten) {
    puffer_.append(daten);
    verarbeite();
}

void WsVerbindung::lese() {
    if (!socket_) return;
    puffer_.append(socket_->readAll());
    verarbeite();
}

void WsVerbindung::sende(quint8 opcode, const QByteArray& daten) {
    // Without a connection the message is dropped silently.
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    // Server frames are never masked.
    QByteArray rahmen;
    // 0x80 marks the final fragment, so each message leaves as a single frame; text starts with
    // 0x81.
    rahmen.append(char(0x80 | opcode));
    const qint64 n = daten.size();
    // Shortest length form that fits: 125 is one byte, 300 becomes 126, 01, 2C, and from 65536 on
    // 127 is followed by eight bytes.
    if (n < 126) {
        rahmen.append(char(n));
    } else if (n < 65536) {
        rahmen.append(char(126));
        char laenge[2];
        qToBigEndian(quint16(n), laenge);
        rahmen.append(laenge, 2);
    } else {
        rahmen.append(char(127));
        char laenge[8];
        qToBigEndian(quint64(n), laenge);
        rahmen.append(laenge, 8);
    }
    rahmen.append(daten);
    socket_->write(rahmen);
    socket_->flush();
}

// Nothing is removed from puffer_ until a whole frame is there. Each early return leaves the bytes
// in place, and the next call parses the frame from its first byte. A masked frame with 5 bytes of
// payload needs 2 + 4 + 5 = 11.
void WsVerbindung::verarbeite() {
    while (puffer_.size() >= 2) {
        const auto b0 = quint8(puffer_[0]);
        const auto b1 = quint8(puffer_[1]);
        const bool fin = b0 & 0x80;
        const quint8 opcode = b0 & 0x0F;
        const bool maskiert = b1 & 0x80;
        qint64 laenge = b1 & 0x7F;
        qsizetype pos = 2;
        if (laenge == 126) {
            if (puffer_.size() < pos + 2) return;
            laenge = qFromBigEndian<quint16>(puffer_.constData() + pos);
            pos += 2;
        } else if (laenge == 127) {
            if (puffer_.size() < pos + 8) return;
            laenge = qint64(qFromBigEndian<quint64>(puffer_.constData() + pos));
            pos += 8;
        }
        // With an unmasked frame the mask stays zero and the XOR below changes nothing.
        char maske[4] = {0, 0, 0, 0};
        if (maskiert) {
            if (puffer_.size() < pos + 4) return;
            std::copy_n(puffer_.constData() + pos, 4, maske);
            pos += 4;
        }
        if (puffer_.size() < pos + laenge) return;
        QByteArray nutzlast = puffer_.mid(pos, laenge);
        for (qsizetype i = 0; i < nutzlast.size(); ++i)
            nutzlast[i] = char(nutzlast[i] ^ maske[i % 4]);
        // Taken out before any signal, so a slot that leads back in here does not meet the same
        // frame again.
        puffer_.remove(0, pos + laenge);

        if (opcode == opFortsetzung || opcode == opText || opcode == opBinaer) {
            // Continuation frames carry opcode 0, so the type of the message is kept from its
            // first frame. Control frames may arrive between fragments and leave fragmente_ alone.
            if (opcode != opFortsetzung) {
                fragmentOpcode_ = opcode;
                fragmente_.clear();
            }
            fragmente_.append(nutzlast);
            if (!fin) continue;
            WsRahmen r{fragmentOpcode_ == opText ? WsRahmen::Art::text : WsRahmen::Art::binaer,
                       fragmente_};
            fragmente_.clear();
            // Recorded before the signal, so a slot already finds the frame in empfangen().
            empfangen_.append(r);
            emit rahmenErhalten(r);
        } else if (opcode == opPing) {
            WsRahmen r{WsRahmen::Art::ping, nutzlast};
            empfangen_.append(r);
            if (pongAntworten_) sende(opPong, nutzlast);
            emit rahmenErhalten(r);
        } else if (opcode == opPong) {
            WsRahmen r{WsRahmen::Art::pong, nutzlast};
            empfangen_.append(r);
            emit rahmenErhalten(r);
        } else if (opcode == opSchliessen) {
            WsRahmen r{WsRahmen::Art::schliessen, nutzlast};
            empfangen_.append(r);
            if (!geschlossen_) {
                // Echoes just the status code, the first two bytes, without any reason text; an
                // empty close gets an empty reply.
                sende(opSchliessen, nutzlast.left(2));
                geschlossen_ = true;
                if (socket_) socket_->disconnectFromHost();
            }
            emit rahmenErhalten(r);
            return;
        }
    }
}
