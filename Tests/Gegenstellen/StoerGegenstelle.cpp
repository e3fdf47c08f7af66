/*
 * Accepts loopback connections, reads HTTP requests and answers each by the rule stored for its
 * path, from a correct reply to cut-off, stalled or endless ones. Each socket is a child of the
 * peer and gets a Verbindung as its own child, which parses in lies(), picks the rule and starts
 * the answer in beginne(). Endless answers put a block in endlos_, and nachfuellen() repeats it
 * whenever the socket has written something, so the client's reading sets the pace. Counters for
 * requests, connections and bytes live in the peer and are updated by the connections. Rules and
 * settings should be in place before the request they are meant for, since they are read while
 * answering.
 */
#include "Gegenstellen/StoerGegenstelle.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {
constexpr qint64 blockBytes = 64 * 1024;
constexpr qint64 vorratBytes = 256 * 1024; // written ahead of the client, at most

// One server-sent event. The JSON must be compact, because a line break inside it would end the
// data line early; the blank line closes the event.
QByteArray delta(const QString& text) {
    const QJsonObject o{
        {"choices", QJsonArray{QJsonObject{{"index", 0},
                                           {"delta", QJsonObject{{"content", text}}},
                                           {"finish_reason", QJsonValue::Null}}}}};
    return "data: " + QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n\n";
}

// The size is in hex: the 16 bytes of ersterChunk() go out as "10\r\n", the text, "\r\n". Empty
// data would give "0\r\n\r\n", which ends the body.
QByteArray chunk(const QByteArray& daten) {
    return QByteArray::number(daten.size(), 16) + "\r\n" + daten + "\r\n";
}

// Builds an unmasked 10-byte header with the 64-bit length form, high byte first: 65536 becomes 00
// 00 00 00 00 01 00 00. The protocol wants the shortest form that fits, so use it for lengths from
// 65536 up, as the callers here do.
QByteArray wsKopf(quint8 erstesByte, quint64 laenge) {
    QByteArray k;
    k.append(static_cast<char>(erstesByte));
    k.append(static_cast<char>(127));
    for (int i = 7; i >= 0; --i)
        k.append(static_cast<char>((laenge >> (8 * i)) & 0xFF));
    return k;
}
} // namespace

// One client connection: reads one request, then answers it as the rule says.
class StoerGegenstelle::Verbindung : public QObject {
public:
    Verbindung(StoerGegenstelle* peer, QTcpSocket* socket)
        : QObject(socket)
        , peer_(peer)
        , socket_(socket) {
        connect(socket, &QTcpSocket::readyRead, this, &Verbindung::lies);
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { nachfuellen(); });
        // Deletion is deferred because this runs inside the socket's own signal. It takes this
        // object along, as the socket is its parent. peer_ is null once the peer's QObject part is
        // being destroyed.
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            if (peer_) ++peer_->getrennt_;
            socket_->deleteLater();
        });
    }

private:
    void lies() {
        puffer_ += socket_->readAll();
        if (beantwortet_) {
            puffer_.clear(); // what the client says while we misbehave does not matter
            return;
        }
        // Nothing is kept between calls but puffer_, so an incomplete head or body just returns
        // and is parsed from the start on the next readyRead.
        const qsizetype kopfEnde = puffer_.indexOf("\r\n\r\n");
        if (kopfEnde < 0) return;
        const QList<QByteArray> zeilen = puffer_.left(kopfEnde).split('\n');
        qint64 laenge = 0;
        QByteArray wsSchluessel;
        for (const QByteArray& z : zeilen.mid(1)) {
            const qsizetype doppelpunkt = z.indexOf(':');
            if (doppelpunkt < 0) continue;
            // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes:
            // "Content-Length: 12\r" gives "content-length" and "12".
            const QByteArray name = z.left(doppelpunkt).trimmed().toLower();
            const QByteArray wert = z.mid(doppelpunkt + 1).trimmed();
            if (name == "content-length") laenge = wert.toLongLong();
            if (name == "sec-websocket-key") wsSchluessel = wert;
        }
        const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
        // Rules are keyed by the path alone, so "/a?b=1" finds the rule for "/a".
        const QString pfad = QUrl(QString::fromLatin1(erste.value(1))).path();
        // Must stand before the check for the whole body, or a request with a large body would be
        // read before the reset.
        if (abgelaufen_) {
            beantwortet_ = true;
            ++peer_->anfragen_[pfad];
            ++peer_->abgelaufen_[pfad];
            socket_->abort();
            return;
        }
        // With a head of 100 bytes and a Content-Length of 12 the request is whole at 116 bytes,
        // the 4 being the blank line's separator.
        if (puffer_.size() < kopfEnde + 4 + laenge) return;
        beantwortet_ = true;
        puffer_.remove(0, kopfEnde + 4 + laenge);
        ++peer_->anfragen_[pfad];
        if (leerlauf_) leerlauf_->stop();
        // A rule for the path comes first, then the standard behaviour, then the 404. regel_ is a
        // copy, so a later setze() does not change an answer already begun.
        regel_ = peer_->regeln_.value(pfad, Regel{Verhalten::gut, "not found", "text/plain"});
        if (!peer_->regeln_.contains(pfad) && peer_->standard_)
            regel_ = Regel{*peer_->standard_, {}, "application/json"};
        else if (!peer_->regeln_.contains(pfad)) {
            schreibe("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
            beantwortet_ = false;
            return;
        }
        // The accept value is the hash the WebSocket handshake prescribes; a client refuses the
        // upgrade without it. The ws behaviours write no HTTP head of their own and rely on this
        // 101 being sent first.
        if (!wsSchluessel.isEmpty()) {
            const QByteArray annahme =
                QCryptographicHash::hash(wsSchluessel + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                         QCryptographicHash::Sha1)
                    .toBase64();
            schreibe("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                     "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                     annahme + "\r\n\r\n");
        }
        beginne();
    }

    // Cases that return have sent, or scheduled, all they will send. Cases that break have filled
    // endlos_ and go on to nachfuellen(). beantwortet_ stays true unless a case resets it, and
    // while it is true lies() discards further input.
    void beginne() {
        const QByteArray strom = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n";
        switch (regel_.verhalten) {
        case Verhalten::gut:
            schreibe("HTTP/1.1 200 OK\r\nContent-Type: " + regel_.typ + "\r\nContent-Length: " +
                     QByteArray::number(regel_.koerper.size()) + "\r\n\r\n" + regel_.koerper);
            beantwortet_ = false; // keep-alive: the client may send its next request here
            if (peer_->leerlaufMs == 0) {
                abgelaufen_ = true;
            } else if (peer_->leerlaufMs > 0) {
                // One timer serves the whole connection; start() begins the wait anew after each
                // answer, and the next complete request stops it.
                if (!leerlauf_) {
                    leerlauf_ = new QTimer(this);
                    leerlauf_->setSingleShot(true);
                    connect(leerlauf_, &QTimer::timeout, this, [this] { abgelaufen_ = true; });
                }
                leerlauf_->start(peer_->leerlaufMs);
            }
            return;
        case Verhalten::endlos:
            // With neither a length nor chunks, the body lasts until the connection closes, so the
            // client cannot know its end.
            schreibe("HTTP/1.1 200 OK\r\nContent-Type: " + regel_.typ +
                     "\r\nConnection: close\r\n\r\n");
            endlos_ = QByteArray(blockBytes, 'x');
            break;
        case Verhalten::endloseZeile:
            schreibe(strom + "Connection: close\r\n\r\ndata: ");
            endlos_ = QByteArray(blockBytes, 'x');
            break;
        case Verhalten::endloseDeltas: {
            schreibe(strom + "Connection: close\r\n\r\n");
            const QByteArray eins = delta(QStringLiteral("bla "));
            // Collects whole events until the block has at least 64 KiB. It is never cut inside an
            // event, so repeating it keeps the stream valid.
            while (endlos_.size() < blockBytes)
                endlos_ += eins;
            break;
        }
        case Verhalten::kurz:
            // 11 of the promised 1000 bytes go out. disconnectFromHost() still sends what is
            // queued, where abort() would drop it.
            schreibe("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                     "Content-Length: 1000\r\n\r\n{\"choices\":");
            socket_->disconnectFromHost();
            return;
        case Verhalten::stromAbgebrochen:
        case Verhalten::stromOhneEnde: {
            schreibe(strom + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                     chunk(delta(ersterTeil())) + chunk(delta(zweiterTeil())));
            if (regel_.verhalten == Verhalten::stromOhneEnde)
                schreibe("0\r\n\r\n");
            else
                schreibe("40\r\ndata: {\"choi"); // a chunk that never completes
            // The delay separates the close from the last bytes, unlike chunkGanz below. With the
            // socket as context the call is dropped if the socket is gone by then.
            QTimer::singleShot(100, socket_, [s = socket_] { s->disconnectFromHost(); });
            return;
        }
        case Verhalten::stromEndeSpaet:
        case Verhalten::stromOhneSchluss:
            // Kept open: the end marker in one write, the body's end (if ever) in another.
            schreibe(strom + "Transfer-Encoding: chunked\r\n\r\n" + chunk(delta(ersterTeil())) +
                     chunk("data: [DONE]\n\n"));
            if (regel_.verhalten == Verhalten::stromEndeSpaet)
                QTimer::singleShot(300, socket_, [this] {
                    schreibe("0\r\n\r\n");
                    // Only now may a new request be read; one that arrives during the 300 ms is
                    // discarded by lies().
                    beantwortet_ = false;
                });
            return;
        case Verhalten::chunkAbgebrochen:
        case Verhalten::chunkGanz:
            // Body and close at once: Qt then sees the close with the last bytes still unread.
            schreibe("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: "
                     "chunked\r\n\r\n" +
                     chunk(ersterChunk()) +
                     (regel_.verhalten == Verhalten::chunkGanz ? QByteArray("0\r\n\r\n")
                                                               : QByteArray("20\r\n und der Re")));
            socket_->disconnectFromHost();
            return;
        case Verhalten::tropfen: {
            schreibe("HTTP/1.1 200 OK\r\nContent-Type: " + regel_.typ +
                     "\r\nContent-Length: 1000000\r\n\r\n");
            // The timer belongs to this object and ends with the connection. At the default 1000
            // ms per byte the promised million bytes would take more than eleven days, so in
            // practice the client has to give up first.
            auto* uhr = new QTimer(this);
            connect(uhr, &QTimer::timeout, this, [this] { schreibe(" "); });
            uhr->start(peer_->tropfenMs);
            return;
        }
        case Verhalten::ohneAntwort:
            socket_->abort();
            return;
        case Verhalten::halbeStatuszeile:
            schreibe("HTTP/1.1 20");
            socket_->disconnectFromHost();
            return;
        case Verhalten::halberKopf:
            schreibe("HTTP/1.1 200 OK\r\nContent-Type: applica");
            socket_->disconnectFromHost();
            return;
        case Verhalten::fehlerstatus:
            schreibe("HTTP/1.1 " + QByteArray::number(peer_->fehlerstatus) +
                     " Fehler\r\nContent-Type: " + regel_.typ + "\r\nContent-Length: " +
                     QByteArray::number(regel_.koerper.size()) + "\r\n\r\n" + regel_.koerper);
            // The connection stays usable after the error, but unlike gut this does not start the
            // idle timer.
            beantwortet_ = false;
            return;
        case Verhalten::riesenFehler:
            schreibe("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/plain\r\n"
                     "Connection: close\r\n\r\n");
            endlos_ = QByteArray(blockBytes, 'x');
            break;
        case Verhalten::wsEndlos:
            // A text message opened without FIN, then continuation frames without end.
            schreibe(wsKopf(0x01, blockBytes) + QByteArray(blockBytes, 'x'));
            endlos_ = wsKopf(0x00, blockBytes) + QByteArray(blockBytes, 'x');
            break;
        case Verhalten::wsRiesenRahmen:
            // The announced 1 GiB equals 16384 blocks of 64 KiB; nachfuellen() does not count them
            // and writes for as long as the client reads.
            schreibe(wsKopf(0x81, quint64(1) << 30));
            endlos_ = QByteArray(blockBytes, 'x');
            break;
        case Verhalten::wsMuell:
            schreibe(QByteArray::fromHex("f3ff00") + "kein Rahmen\r\n\x01\x02");
            return;
        case Verhalten::wsDeltaFlut: {
            // Whole text frames: each one on its own is a valid message.
            const QByteArray nutzlast =
                R"({"delta":")" + QByteArray(peer_->deltaZeichen, 'x') + R"("})";
            QByteArray rahmen(1, char(0x81));
            // The JSON around the text takes 12 bytes, so four characters give a payload of 16 and
            // a frame of 18 bytes. From 126 on two length bytes follow: 200 characters give 212,
            // sent as 126, 00, D4. The payload must stay within 65535 bytes, so deltaZeichen may
            // be at most 65523.
            if (nutzlast.size() < 126) {
                rahmen.append(char(nutzlast.size()));
            } else {
                rahmen.append(char(126));
                rahmen.append(char((nutzlast.size() >> 8) & 0xFF));
                rahmen.append(char(nutzlast.size() & 0xFF));
            }
            rahmen += nutzlast;
            while (endlos_.size() < blockBytes)
                endlos_ += rahmen;
            break;
        }
        }
        nachfuellen();
    }

    void nachfuellen() {
        if (endlos_.isEmpty() || !socket_ || socket_->state() != QAbstractSocket::ConnectedState)
            return;
        // The level is tested before each write, so up to nearly one block more than vorratBytes
        // can be queued. bytesWritten calls this again once the socket has passed data on.
        while (socket_->bytesToWrite() < vorratBytes)
            schreibe(endlos_);
    }

    void schreibe(const QByteArray& daten) {
        if (!socket_) return;
        socket_->write(daten);
        // Counts bytes handed to the socket, which may still be queued and need not have reached
        // the client.
        peer_->gesendet_ += daten.size();
    }

    QPointer<StoerGegenstelle> peer_;
    QPointer<QTcpSocket> socket_;
    QByteArray puffer_;
    Regel regel_;
    // Not empty means an endless answer is running; it holds the block that is repeated.
    QByteArray endlos_;
    QTimer* leerlauf_ = nullptr;
    bool beantwortet_ = false;
    // Never reset: once expired, a connection answers no further request.
    bool abgelaufen_ = false;
};

StoerGegenstelle::StoerGegenstelle(QObject* parent)
    : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all of them are taken.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // The socket comes as a child of the server. trenneAlle() searches the peer's direct
            // children and would miss it there.
            s->setParent(this);
            ++verbindungen_;
            new Verbindung(this, s);
        }
    });
    // Loopback only: nothing outside the machine can reach a test peer.
    if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("StoerGegenstelle: listen failed");
}

StoerGegenstelle::~StoerGegenstelle() {
    // Done while the members still exist, because the disconnect handlers count in getrennt_.
    trenneAlle();
}

QString StoerGegenstelle::basis() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void StoerGegenstelle::setze(const QString& pfad, Verhalten verhalten, QByteArray koerper,
                             QByteArray typ) {
    regeln_[pfad] = Regel{verhalten, std::move(koerper), std::move(typ)};
}

void StoerGegenstelle::trenneAlle() {
    // abort() triggers the disconnect handler, which deletes later and not at once, so the
    // pointers in this list stay valid during the loop.
    for (QTcpSocket* s : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        s->abort();
}
