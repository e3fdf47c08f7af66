/*
 * Serves prepared HTTP/1.1 answers on loopback, driven by one event loop. Incoming bytes gather in
 * a buffer per connection; bearbeiteNaechste() cuts one complete request off it, findeAntwort()
 * picks the answer, and antworte() writes it at once, after a delay, or piece by piece through
 * schreibeStuecke(). fertig() clears the busy flag and schedules bearbeiteNaechste() again, so a
 * connection gets its answers one at a time and in request order. An accepted WebSocket upgrade
 * leaves this path and hands the socket to a WsVerbindung.
 */
#include "Gegenstellen/HttpGegenstelle.h"

#include "Gegenstellen/WsVerbindung.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

QByteArray Anfrage::header(const QByteArray& name) const {
    for (const auto& [n, w] : kopfzeilen)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return w;
    return {};
}

bool Anfrage::hatHeader(const QByteArray& name) const {
    for (const auto& kv : kopfzeilen)
        if (kv.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

Antwort& Antwort::mitHeader(const QByteArray& name, const QByteArray& wert) {
    kopfzeilen.append(qMakePair(name, wert));
    return *this;
}

Antwort Antwort::text(int status, const QByteArray& koerper, const QByteArray& typ) {
    Antwort a;
    a.status = status;
    a.koerper = koerper;
    a.mitHeader("Content-Type", typ);
    return a;
}

Antwort Antwort::json(int status, const QJsonDocument& dokument) {
    return text(status, dokument.toJson(QJsonDocument::Compact), "application/json");
}

Antwort Antwort::sse(const QStringList& nutzlasten, bool mitDone, int abstandMs) {
    QList<QByteArray> zeilen;
    for (const auto& n : nutzlasten)
        zeilen.append("data: " + n.toUtf8() + "\n\n");
    if (mitDone) zeilen.append("data: [DONE]\n\n");
    return sseRoh(zeilen, abstandMs);
}

Antwort Antwort::sseRoh(const QList<QByteArray>& zeilen, int abstandMs) {
    Antwort a;
    a.mitHeader("Content-Type", "text/event-stream");
    a.mitHeader("Cache-Control", "no-cache");
    QList<Stueck> stuecke;
    // The pause comes before each piece, the first included.
    for (const auto& z : zeilen)
        stuecke.append({z, abstandMs});
    a.stuecke = stuecke;
    return a;
}

Antwort Antwort::haengt() {
    Antwort a;
    // A negative delay is the mark on which antworte() returns without writing.
    a.verzoegerungMs = -1;
    return a;
}

Antwort Antwort::trennt() {
    Antwort a;
    // Zero bytes allowed: antworte() closes the connection before even the status line.
    a.trennenNachBytes = 0;
    return a;
}

// State of one connection. The entries stay in verbindungen_ until the destructor deletes them, so
// the raw pointers held by the lambdas outlive a closed socket. The socket itself goes earlier,
// which is why it is a QPointer and is tested before use.
struct HttpGegenstelle::Verbindung {
    QPointer<QTcpSocket> socket;
    int nr = 0;
    QByteArray puffer;
    // Set from the choice of an answer until fertig(); meanwhile further requests wait in puffer.
    bool beschaeftigt = false;
    bool aufgewertet = false;
    bool schliessenNachAntwort = false;
    QString pfad;           // of the request being answered
    qint64 ruhtSeitMs = -1; // the end of its last answer, while kept open
};

namespace {
QString schluessel(const QByteArray& methode, const QString& pfad) {
    return QString::fromLatin1(methode) + QLatin1Char(' ') + pfad;
}

QByteArray grund(int status) {
    switch (status) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Parses a chunked request body; nullopt while incomplete. `verbraucht` gets its length.
std::optional<QByteArray> entpackeChunked(const QByteArray& daten, qsizetype& verbraucht) {
    QByteArray ergebnis;
    qsizetype pos = 0;
    while (true) {
        const auto zeilenende = daten.indexOf("\r\n", pos);
        if (zeilenende < 0) return std::nullopt;
        bool ok = false;
        // Sizes are hexadecimal, and anything after a semicolon is dropped.
        // "5\r\nhello\r\n0\r\n\r\n": the size line ends at 1, the data starts at 3, the next size
        // line at 10, and verbraucht becomes 15.
        const qsizetype groesse =
            daten.mid(pos, zeilenende - pos).split(';').first().toLongLong(&ok, 16);
        if (!ok) return std::nullopt;
        pos = zeilenende + 2;
        if (groesse == 0) {
            const auto ende = daten.indexOf("\r\n", pos);
            if (ende < 0) return std::nullopt;
            verbraucht = ende + 2;
            return ergebnis;
        }
        // The 2 is the CR LF that closes the chunk; it must have arrived too, since pos skips it
        // below.
        if (daten.size() < pos + groesse + 2) return std::nullopt;
        ergebnis.append(daten.mid(pos, groesse));
        pos += groesse + 2;
    }
}
} // namespace

HttpGegenstelle::HttpGegenstelle(QObject* parent)
    : QObject(parent)
    , server_(std::make_unique<QTcpServer>()) {
    lausche();
}

HttpGegenstelle::HttpGegenstelle(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent) {
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    server_ = std::move(server);
    lausche();
}

// Needs server_ to be set, as its type decides which signal to use. Port 0 lets the system choose
// a free port, which port() reads back, so several peers can run side by side.
void HttpGegenstelle::lausche() {
    uhr_.start();
    // A TLS server reports a connection when it is accepted, and queues it only once its
    // handshake is done.
    if (qobject_cast<QSslServer*>(server_.get()))
        connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this,
                &HttpGegenstelle::neueVerbindung);
    else
        connect(server_.get(), &QTcpServer::newConnection, this, &HttpGegenstelle::neueVerbindung);
    // Loopback only: nothing outside the machine can reach a test peer.
    if (!server_->listen(QHostAddress::LocalHost, 0)) qFatal("HttpGegenstelle: listen failed");
}

HttpGegenstelle::~HttpGegenstelle() {
    for (auto* v : verbindungen_) {
        if (v->socket) v->socket->abort();
        delete v;
    }
}

quint16 HttpGegenstelle::port() const {
    return server_->serverPort();
}

QString HttpGegenstelle::basis() const {
    const bool tls = qobject_cast<QSslServer*>(server_.get()) != nullptr;
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void HttpGegenstelle::route(const QByteArray& methode, const QString& pfad, Behandler behandler) {
    // A second handler for the same method and path replaces the first, while skripte() queues its
    // answers in order.
    routen_[schluessel(methode, pfad)] = std::move(behandler);
}

void HttpGegenstelle::skripte(const QByteArray& methode, const QString& pfad, Antwort antwort) {
    skripte_[schluessel(methode, pfad)].push_back(std::move(antwort));
}

void HttpGegenstelle::websocket(const QString& pfad, WsPruefung pruefung) {
    // Without a check of the caller's, one that accepts everything is stored, because
    // bearbeiteNaechste() calls the entry without testing it and an empty std::function would
    // throw.
    wsPfade_[pfad] =
        pruefung ? std::move(pruefung) : WsPruefung([](const Anfrage&) { return std::nullopt; });
}

QList<Anfrage> HttpGegenstelle::anfragen(const QString& pfad) const {
    QList<Anfrage> ergebnis;
    for (const auto& a : anfragen_)
        if (a.pfad == pfad) ergebnis.append(a);
    return ergebnis;
}

QList<WsVerbindung*> HttpGegenstelle::wsVerbindungen() const {
    QList<WsVerbindung*> ergebnis;
    // The QPointer is null once its WsVerbindung has been deleted; such entries are passed over.
    for (const auto& w : ws_)
        if (w) ergebnis.append(w);
    return ergebnis;
}

WsVerbindung* HttpGegenstelle::letzteWsVerbindung() const {
    const auto alle = wsVerbindungen();
    return alle.isEmpty() ? nullptr : alle.last();
}

void HttpGegenstelle::vergiss() {
    // The connection count and the requests in abgelaufen_ are kept.
    anfragen_.clear();
}

void HttpGegenstelle::vergissSkripte() {
    skripte_.clear();
}

void HttpGegenstelle::trenneAlle() {
    for (auto* v : verbindungen_)
        if (v->socket) v->socket->abort();
}

void HttpGegenstelle::neueVerbindung() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (auto* socket = server_->nextPendingConnection()) {
        auto* v = new Verbindung;
        v->socket = socket;
        v->nr = ++verbindungsZaehler_;
        verbindungen_.append(v);
        connect(socket, &QTcpSocket::readyRead, this, [this, v] { lese(v); });
        // Once the socket is deleted, v->socket reads as null, and that ends whatever still runs
        // for this connection.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpGegenstelle::lese(Verbindung* v) {
    // After an upgrade the bytes are WebSocket frames; reading them here would take them from the
    // WsVerbindung.
    if (!v->socket || v->aufgewertet) return;
    v->puffer.append(v->socket->readAll());
    bearbeiteNaechste(v);
}

void HttpGegenstelle::bearbeiteNaechste(Verbindung* v) {
    if (v->beschaeftigt || v->aufgewertet || !v->socket) return;
    const auto kopfEnde = v->puffer.indexOf("\r\n\r\n");
    // Nothing has been taken from the buffer yet. An incomplete head or body just returns, and the
    // next readyRead parses the request again from its start.
    if (kopfEnde < 0) return;
    const QList<QByteArray> zeilen = v->puffer.left(kopfEnde).split('\n');
    const QList<QByteArray> erste = zeilen.first().trimmed().split(' ');
    if (erste.size() < 3) {
        v->socket->abort();
        return;
    }
    Anfrage a;
    a.verbindung = v->nr;
    a.methode = erste[0];
    a.ziel = erste[1];
    const auto frage = a.ziel.indexOf('?');
    // "/a%20b?x=1" gives the path "/a b" and the query "x=1"; ziel keeps the encoded form.
    a.pfad = QUrl::fromPercentEncoding(frage < 0 ? a.ziel : a.ziel.left(frage));
    if (frage >= 0) a.query.setQuery(QString::fromLatin1(a.ziel.mid(frage + 1)));
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QByteArray zeile = zeilen[i].trimmed();
        const auto doppelpunkt = zeile.indexOf(':');
        if (doppelpunkt <= 0) continue;
        a.kopfzeilen.append(
            {zeile.left(doppelpunkt).trimmed(), zeile.mid(doppelpunkt + 1).trimmed()});
    }
    qsizetype verbraucht = kopfEnde + 4;
    if (a.header("Transfer-Encoding").toLower().contains("chunked")) {
        qsizetype koerperLaenge = 0;
        auto koerper = entpackeChunked(v->puffer.mid(verbraucht), koerperLaenge);
        if (!koerper) return;
        a.koerper = *koerper;
        verbraucht += koerperLaenge;
    } else {
        // Without the header this is 0, so the request has an empty body.
        const qsizetype laenge = a.header("Content-Length").toLongLong();
        if (v->puffer.size() < verbraucht + laenge) return;
        a.koerper = v->puffer.mid(verbraucht, laenge);
        verbraucht += laenge;
    }
    // Only a complete request is removed. What remains is the start of the next one, if the client
    // pipelines.
    v->puffer.remove(0, verbraucht);
    a.zeitMs = uhr_.elapsed();
    // ruhtSeitMs is -1 until a first answer has ended, so the first request on a connection is
    // never dropped. With leerlaufMs 100 and an answer ended at 500, a request at 600 is served
    // and one at 601 is cut off.
    if (leerlaufMs >= 0 && v->ruhtSeitMs >= 0 && a.zeitMs - v->ruhtSeitMs > leerlaufMs) {
        abgelaufen_.append(a);
        v->socket->abort();
        return;
    }
    v->schliessenNachAntwort = a.header("Connection").toLower() == "close";
    // Recorded before the answer is chosen, so a handler that looks at anfragen() finds its own
    // request there.
    anfragen_.append(a);
    emit anfrageErhalten(a);

    // An upgrade on a path not registered falls through and is answered like a plain request.
    if (a.header("Upgrade").toLower() == "websocket" && wsPfade_.contains(a.pfad)) {
        if (auto ablehnung = wsPfade_[a.pfad](a)) {
            v->schliessenNachAntwort = true;
            v->beschaeftigt = true;
            antworte(v, a, *ablehnung);
            return;
        }
        upgrade(v, a);
        return;
    }
    // Must come before antworte(), which may reach fertig() before it returns; set afterwards, the
    // flag would stay on and block the connection.
    v->beschaeftigt = true;
    antworte(v, a, findeAntwort(a));
}

Antwort HttpGegenstelle::findeAntwort(const Anfrage& a) {
    const QString k = schluessel(a.methode, a.pfad);
    auto it = skripte_.find(k);
    if (it != skripte_.end() && !it->empty()) {
        // Each scripted answer serves one request. When the queue is empty the route takes over,
        // and without a route the 404.
        Antwort antwort = std::move(it->front());
        it->pop_front();
        return antwort;
    }
    if (auto r = routen_.find(k); r != routen_.end()) return (*r)(a);
    return Antwort::text(404, "not found");
}

void HttpGegenstelle::antworte(Verbindung* v, const Anfrage& anfrage, Antwort antwort) {
    v->pfad = anfrage.pfad;
    // beschaeftigt stays set here, so later requests on this connection are not answered either.
    if (antwort.verzoegerungMs < 0) return; // hangs until the client gives up
    if (antwort.verzoegerungMs > 0) {
        const int ms = antwort.verzoegerungMs;
        // Cleared before the lambda copies the answer, or the second call would start the timer
        // again, without end.
        antwort.verzoegerungMs = 0;
        // With the socket as context, the timer is dropped if the socket is deleted first.
        QTimer::singleShot(ms, v->socket,
                           [this, v, anfrage, antwort] { antworte(v, anfrage, antwort); });
        return;
    }
    if (!v->socket) return;
    QByteArray kopf =
        "HTTP/1.1 " + QByteArray::number(antwort.status) + ' ' + grund(antwort.status) + "\r\n";
    for (const auto& [n, w] : antwort.kopfzeilen)
        kopf += n + ": " + w + "\r\n";
    if (antwort.stuecke)
        kopf += "Transfer-Encoding: chunked\r\n";
    else
        kopf += "Content-Length: " + QByteArray::number(antwort.koerper.size()) + "\r\n";
    if (v->schliessenNachAntwort) kopf += "Connection: close\r\n";
    kopf += "\r\n";

    if (antwort.trennenNachBytes >= 0) {
        // The limit counts from the status line: 10 leaves "HTTP/1.1 2" of a 200. The head still
        // states the full Content-Length, so the client can tell that the body is cut short.
        // fertig() is not called, so antwortGeschrieben is not emitted.
        const QByteArray alles = kopf + antwort.koerper;
        v->socket->write(alles.left(antwort.trennenNachBytes));
        v->socket->flush();
        v->socket->disconnectFromHost();
        return;
    }
    v->socket->write(kopf);
    if (!antwort.stuecke) {
        v->socket->write(antwort.koerper);
        v->socket->flush();
        fertig(v, v->schliessenNachAntwort);
        return;
    }
    v->socket->flush();
    // The pieces may be written over many timer calls; the shared pointer keeps the answer alive
    // until the last one.
    schreibeStuecke(v, std::make_shared<Antwort>(std::move(antwort)), 0);
}

void HttpGegenstelle::schreibeStuecke(Verbindung* v, std::shared_ptr<Antwort> antwort, int index) {
    if (!v->socket) return;
    const auto& stuecke = *antwort->stuecke;
    // With 2, pieces 0 and 1 go out and the connection closes at index 2; with 0 only the head is
    // sent.
    if (antwort->trennenNachStuecken >= 0 && index >= antwort->trennenNachStuecken) {
        v->socket->flush();
        v->socket->disconnectFromHost();
        return;
    }
    if (index >= stuecke.size()) {
        // The zero-size chunk ends the body and lets the connection be used again.
        v->socket->write("0\r\n\r\n");
        v->socket->flush();
        fertig(v, v->schliessenNachAntwort);
        return;
    }
    const auto& s = stuecke[index];
    auto schreiben = [this, v, antwort, index] {
        if (!v->socket) return;
        const QByteArray& daten = (*antwort->stuecke)[index].daten;
        // A chunk of size 0 would end the body, so an empty piece writes nothing and serves only
        // as a pause. It still counts for trennenNachStuecken.
        if (!daten.isEmpty()) {
            v->socket->write(QByteArray::number(daten.size(), 16) + "\r\n" + daten + "\r\n");
            v->socket->flush();
        }
        schreibeStuecke(v, antwort, index + 1);
    };
    if (s.verzoegerungMs > 0)
        QTimer::singleShot(s.verzoegerungMs, v->socket, schreiben);
    else
        schreiben();
}

void HttpGegenstelle::fertig(Verbindung* v, bool schliessen) {
    v->beschaeftigt = false;
    emit antwortGeschrieben(v->pfad);
    if (schliessen) {
        if (v->socket) v->socket->disconnectFromHost();
        return;
    }
    // Idle time runs from the end of the answer; bearbeiteNaechste() compares it with leerlaufMs.
    v->ruhtSeitMs = uhr_.elapsed();
    // A pipelined request may already wait in the buffer.
    QTimer::singleShot(0, v->socket, [this, v] { bearbeiteNaechste(v); });
}

void HttpGegenstelle::upgrade(Verbindung* v, const Anfrage& a) {
    // The WebSocket handshake of RFC 6455: the client expects the base64 SHA-1 of its own key with
    // this fixed GUID appended.
    const QByteArray annahme = QCryptographicHash::hash(a.header("Sec-WebSocket-Key") +
                                                            "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                        QCryptographicHash::Sha1)
                                   .toBase64();
    v->socket->write(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        annahme + "\r\n\r\n");
    v->socket->flush();
    v->aufgewertet = true;
    auto* ws = new WsVerbindung(v->socket, a, this);
    ws_.append(ws);
    // Frames sent right behind the handshake may already be in the buffer. They are passed on only
    // after wsVerbunden, so a directly connected slot can attach to the new connection before they
    // are handled.
    const QByteArray rest = v->puffer;
    v->puffer.clear();
    emit wsVerbunden(ws);
    if (!rest.isEmpty()) ws->fuettere(rest);
}
