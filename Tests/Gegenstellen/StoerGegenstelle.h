#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <optional>

// A loopback peer that misbehaves on purpose, one behaviour per path, for tests that a
// client stays small, ends in time and names the right error. It writes only as fast as
// the client reads, so an endless body costs this side nothing. Lives on the thread that
// creates it.
class StoerGegenstelle : public QObject {
    Q_OBJECT
public:
    enum class Verhalten {
        gut,              // 200 with the given body and its length
        endlos,           // 200 without a length, a body that never ends
        endloseZeile,     // event stream: "data: xxxx…" without ever a line end
        endloseDeltas,    // event stream: valid content deltas without end
        kurz,             // Content-Length 1000, ten bytes, connection closed
        stromAbgebrochen, // event stream, two deltas, then closed inside the chunked body
        stromOhneEnde,    // event stream, two deltas, a proper end of body but no end marker
        stromEndeSpaet,   // event stream, whole with "[DONE]"; its last chunk 300 ms later
        stromOhneSchluss, // event stream, whole with "[DONE]"; the body never ends
        chunkAbgebrochen, // chunked body: one whole chunk, then closed inside the next one
        chunkGanz,        // chunked body with its last chunk, then closed
        tropfen,          // 200 with a length of 1 MB, then one byte per tropfenMs
        ohneAntwort,      // reads the request, then resets the connection without a word
        halbeStatuszeile, // "HTTP/1.1 20", then closes
        halberKopf,       // a whole status line and half a header, then closes
        fehlerstatus,     // status `fehlerstatus` with the given body and its length
        riesenFehler,     // 500 without a length and an error text that never ends
        wsEndlos,         // WebSocket: one text message fragmented without end
        wsRiesenRahmen,   // WebSocket: a frame header announcing 1 GiB, then its bytes
        wsMuell,          // WebSocket: bytes that are no frame at all
        wsDeltaFlut,      // WebSocket: transcript deltas of deltaZeichen each, without end
    };

    explicit StoerGegenstelle(QObject* parent = nullptr);
    ~StoerGegenstelle() override;

    QString basis() const; // "http://127.0.0.1:<port>"

    void setze(const QString& pfad, Verhalten verhalten, QByteArray koerper = {},
               QByteArray typ = "application/json");
    // The behaviour of every path without a rule of its own (else 404).
    void setzeStandard(Verhalten verhalten) { standard_ = verhalten; }
    int tropfenMs = 1000;
    int fehlerstatus = 503;
    // >= 0: a connection idle this long after an answer has expired, and the next request on
    // it is counted and reset unanswered as soon as its head is in, its body unread: the
    // server's idle close crossing that request on the wire. (A close while the client is
    // idle the client sees and never sends into.) 0: at once, so the next request on a
    // connection always meets the close, whatever the timing.
    int leerlaufMs = -1;
    // The body of chunkAbgebrochen and chunkGanz: the first chunk, and what follows it.
    static QByteArray ersterChunk() { return QByteArrayLiteral("Der ganze Prompt"); }
    int deltaZeichen = 4;

    // The two delta texts the event-stream behaviours send before they misbehave.
    static QString ersterTeil() { return QStringLiteral("Abgeschnit"); }
    static QString zweiterTeil() { return QStringLiteral("tener Satz"); }

    int anfragen(const QString& pfad) const { return anfragen_.value(pfad); }
    qint64 gesendet() const { return gesendet_; }
    int getrennt() const { return getrennt_; } // connections that have ended
    int verbindungen() const { return verbindungen_; }
    // Requests that came on an expired connection (see leerlaufMs).
    int abgelaufen(const QString& pfad) const { return abgelaufen_.value(pfad); }
    void trenneAlle();

private:
    struct Regel {
        Verhalten verhalten = Verhalten::gut;
        QByteArray koerper;
        QByteArray typ;
    };
    class Verbindung;
    friend class Verbindung;

    QTcpServer server_;
    QHash<QString, Regel> regeln_;
    std::optional<Verhalten> standard_;
    QHash<QString, int> anfragen_;
    QHash<QString, int> abgelaufen_;
    qint64 gesendet_ = 0;
    int getrennt_ = 0;
    int verbindungen_ = 0;
};
