#pragma once

#include "VokamiCore/Netz/HttpAnfrage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <stop_token>

class AntwortWaechter;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QObject;

// The one door every HTTP request of the program goes through (the live WebSocket keeps
// its own caps). A request ends at its deadline, counted from its start, whatever the peer
// sends. The status is known before the body is read; a body is kept only up to the cap of
// its kind (an error text up to a small one) and read in steps, so Qt never buffers much of
// it. A request goes out once, and once more, on a new connection, only when nothing of an
// answer came and the peer cannot have acted on it: an HTTP/2 stream the server declared
// unprocessed (GOAWAY, REFUSED_STREAM), or a request on an HTTP/1.1 connection an earlier
// request had left open that closed before an answer's head (the server had closed it while
// idle) when it is a GET or HEAD or was not even written whole. Qt reports nothing before a
// whole head, so a POST written whole cannot be told from one that met a partial status
// line: it is never sent again. A stream a GOAWAY left unprocessed goes out again at once, also
// while other streams of that connection still run. A request that never met a server (its
// name did not resolve, the connection was refused) is not sent again. Never after the caller
// cancelled; any other retry is the caller's. (AntwortWaechter::entscheide holds the rule as
// one table of cases.) A body is whole only by its framing: all of a declared length, a chunked
// body up to its last chunk. Each request writes one log line: method, host and path, status, size,
// time and outcome (complete, cut, cancelled), never a query, a header or a body. Main thread only.
namespace HttpTor {

inline constexpr qint64 klarBytes = 16 * 1024 * 1024; // a plain answer
inline constexpr qint64 fehlerBytes = 64 * 1024;      // the text of an error status

struct Grenzen {
    int fristMs = 25000; // the whole request, from its start; <= 0: none
    int ruheMs = 0;      // the longest silence; <= 0: fristMs
    qint64 maxBytes = klarBytes;
    qint64 maxFehlerBytes = fehlerBytes;
    bool nurAuffaelligesLoggen = false; // the log line only for a peer that was cut off
};

struct Antwort {
    enum class Rest {
        ganz,
        abgebrochen,      // shorter than announced, or the connection broke after the head
        zuGross,          // outgrew its cap; an error text keeps its first maxFehlerBytes
        nichtGeschrieben, // speichere(): a write to the target failed
    };
    int status = 0; // 0: an answer that was not HTTP
    QByteArray koerper;
    Rest rest = Rest::ganz;
    QString schreibfehler; // nichtGeschrieben: why

    bool ganz() const { return rest == Rest::ganz; }
    bool erfolg() const { return status >= 200 && status <= 299; }
};

// The network manager every client shares unless it is given its own; made on first use,
// deleted while the application is being torn down but still delivers events.
QNetworkAccessManager* geteilteSession();

// One request and its body. Throws TransportFehler when no HTTP answer came (the deadline
// or the silence limit as TimeoutError, also when the head had come) and Abbruch when the
// stop token fired, the network manager went away or `besitzer` ended: a fire-and-forget
// sender ends its requests with itself, so their coroutines always resume.
QCoro::Task<Antwort> sende(HttpAnfrage anfrage, Grenzen grenzen, std::stop_token stop = {},
                           QNetworkAccessManager* session = nullptr, QObject* besitzer = nullptr);

// Like sende(), but the body of a success status goes to `ziel` (open for writing) chunk by
// chunk as it arrives, never held whole: maxBytes caps the bytes written, and a write that
// fails or falls short ends the request as Rest::nichtGeschrieben. An error status's text is
// kept in `koerper` as by sende(). What `ziel` holds after anything but a whole success
// answer is the caller's to discard.
QCoro::Task<Antwort> speichere(HttpAnfrage anfrage, Grenzen grenzen, QIODevice& ziel,
                               std::stop_token stop = {}, QNetworkAccessManager* session = nullptr);

// A request whose body the caller reads as it arrives (event streams). The deadline and the
// log line are the door's; the reply and its reading are the caller's, and so is the verdict
// on the body (AntwortWaechter::urteile), which the log line waits for. Ready once the
// answer's head came or the reply ended (the caller reads which): a request the door sends
// once more as sende() does has gone out again by then. The stop token ends the wait; the
// reply then ends as cancelled.
struct Offen {
    QNetworkReply* reply = nullptr;
    AntwortWaechter* waechter = nullptr; // a child of the reply
};
QCoro::Task<Offen> oeffne(HttpAnfrage anfrage, Grenzen grenzen, std::stop_token stop = {},
                          QNetworkAccessManager* session = nullptr);

// Sends and forgets: the body is dropped as it arrives and the reply deletes itself.
void feuere(const HttpAnfrage& anfrage, Grenzen grenzen, QNetworkAccessManager* session = nullptr);

// Ends every request of the shared network manager that still runs (at shut-down, so that
// their waiters finish while the objects they use still exist).
void brichAlleAb();

} // namespace HttpTor
