#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class WsVerbindung;

// One request as the peer saw it on the wire.
struct Anfrage {
    int verbindung = 0; // 1-based number of the TCP connection it came on
    QByteArray methode;
    QByteArray ziel; // request target exactly as sent (path and query, still encoded)
    QString pfad;    // decoded path
    QUrlQuery query; // decoded query items
    QList<QPair<QByteArray, QByteArray>> kopfzeilen;
    QByteArray koerper;
    qint64 zeitMs = 0; // since the peer started

    // First header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hatHeader(const QByteArray& name) const;
    QJsonDocument json() const { return QJsonDocument::fromJson(koerper); }
};

// What the peer answers to one request.
struct Antwort {
    struct Stueck {
        QByteArray daten;
        int verzoegerungMs = 0;
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> kopfzeilen;
    QByteArray koerper;
    // Streamed body: chunked transfer encoding, one chunk per piece, each after its delay.
    std::optional<QList<Stueck>> stuecke;
    // Before the head; negative: never answer (the client runs into its time-out).
    int verzoegerungMs = 0;
    // Close the connection after this many bytes of the response (head included).
    qint64 trennenNachBytes = -1;
    // Streamed only: close the connection after this many pieces, without the final chunk.
    int trennenNachStuecken = -1;

    Antwort& mitHeader(const QByteArray& name, const QByteArray& wert);

    static Antwort text(int status, const QByteArray& koerper,
                        const QByteArray& typ = "text/plain; charset=utf-8");
    static Antwort json(int status, const QJsonDocument& dokument);
    // Server-sent events: one "data: <payload>" line plus blank line per payload.
    static Antwort sse(const QStringList& nutzlasten, bool mitDone = true, int abstandMs = 0);
    // A streamed body given as raw lines, each its own chunk.
    static Antwort sseRoh(const QList<QByteArray>& zeilen, int abstandMs = 0);
    static Antwort haengt();
    static Antwort trennt();
};

// A minimal HTTP/1.1 server on 127.0.0.1 with keep-alive, chunked streaming and WebSocket
// upgrades, for tests that need the real protocols on real sockets. Lives on the thread
// that creates it; everything runs in that thread's event loop.
class HttpGegenstelle : public QObject {
    Q_OBJECT
public:
    using Behandler = std::function<Antwort(const Anfrage&)>;
    // Returns an answer to refuse the handshake, nothing to accept it.
    using WsPruefung = std::function<std::optional<Antwort>(const Anfrage&)>;

    explicit HttpGegenstelle(QObject* parent = nullptr);
    // Over TLS with the server side of that configuration (EigenesZertifikat::serverSeite()).
    explicit HttpGegenstelle(const QSslConfiguration& tls, QObject* parent = nullptr);
    ~HttpGegenstelle() override;

    quint16 port() const;
    QString basis() const; // "http://127.0.0.1:<port>", "https://…" over TLS

    // Answers every request to methode + pfad (unless a scripted answer is queued).
    void route(const QByteArray& methode, const QString& pfad, Behandler behandler);
    // Queues one answer for the next request to methode + pfad; scripted answers win.
    void skripte(const QByteArray& methode, const QString& pfad, Antwort antwort);
    // Accepts WebSocket upgrades on pfad.
    void websocket(const QString& pfad, WsPruefung pruefung = {});

    // >= 0: a connection kept open and idle longer than this when a request comes on it is
    // closed without an answer, as by a server whose idle close crosses that request on the
    // wire. The request is kept apart (abgelaufen), not among anfragen().
    int leerlaufMs = -1;
    QList<Anfrage> abgelaufen() const { return abgelaufen_; }

    QList<Anfrage> anfragen() const { return anfragen_; }
    QList<Anfrage> anfragen(const QString& pfad) const;
    int anzahlVerbindungen() const { return verbindungsZaehler_; }
    QList<WsVerbindung*> wsVerbindungen() const;
    WsVerbindung* letzteWsVerbindung() const;
    void vergiss();        // forget the recorded requests
    void vergissSkripte(); // drop queued scripted answers
    void trenneAlle();

signals:
    void anfrageErhalten(const Anfrage& anfrage);
    void wsVerbunden(WsVerbindung* verbindung);
    // The last byte of an answer to a request on this path has been handed to the socket.
    void antwortGeschrieben(const QString& pfad);

private:
    struct Verbindung;
    void lausche();
    void neueVerbindung();
    void lese(Verbindung* v);
    void bearbeiteNaechste(Verbindung* v);
    void antworte(Verbindung* v, const Anfrage& anfrage, Antwort antwort);
    void schreibeStuecke(Verbindung* v, std::shared_ptr<Antwort> antwort, int index);
    void fertig(Verbindung* v, bool schliessen);
    void upgrade(Verbindung* v, const Anfrage& anfrage);
    Antwort findeAntwort(const Anfrage& anfrage);

    std::unique_ptr<QTcpServer> server_;
    QElapsedTimer uhr_;
    QHash<QString, Behandler> routen_;
    QHash<QString, std::deque<Antwort>> skripte_;
    QHash<QString, WsPruefung> wsPfade_;
    QList<Anfrage> anfragen_;
    QList<Anfrage> abgelaufen_;
    QList<Verbindung*> verbindungen_;
    QList<QPointer<WsVerbindung>> ws_;
    int verbindungsZaehler_ = 0;
};
