#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>

class QIODevice;
class QNetworkReply;

// Guards one reply of the HTTP door (HttpTor) and writes its log line. A deadline bounds
// the whole request from its start (Qt's transfer time-out only measures idle gaps, which a
// trickle keeps resetting). The status decides the cap before any of the body is read: a
// success body may hold up to its kind's cap, an error text a small one; a declared length
// over the cap ends the transfer at once. The body is taken from the reply as it arrives, so
// Qt never buffers more than a little of it: kept, written to a device, or dropped. Past the
// deadline or the cap the reply is aborted and the guard says which. It also holds the rule for
// sending a request once more (entscheide). A child of the reply; main thread only. Found among
// a reply's children by its type (HttpTor::brichAlleAb): it needs its meta-object.
class AntwortWaechter : public QObject {
    Q_OBJECT
public:
    enum class Koerper {
        sammeln,   // keep the body, up to the cap
        verwerfen, // drop it as it arrives, abort past the cap
        schreiben, // a success body to the device given, each write checked; an error text
                   // is kept as with sammeln
        lassen,    // leave it to the reader; only the deadline applies
    };

    struct Grenzen {
        int fristMs = 0;                    // <= 0: no deadline
        qint64 maxBytes = -1;               // the body of a 2xx answer (or one without status)
        qint64 maxFehlerBytes = -1;         // the body of any other status; < 0: no cap
        bool nurAuffaelligesLoggen = false; // log only a peer that had to be cut off
    };

    // beschreibung: "METHOD host/path" for the log line, nothing else of the request.
    // ziel: the device of Koerper::schreiben; it must outlive the reply's reading.
    AntwortWaechter(QNetworkReply* reply, Grenzen grenzen, Koerper umgang, QString beschreibung,
                    QIODevice* ziel = nullptr);
    ~AntwortWaechter() override;

    bool fristAbgelaufen() const { return fristAbgelaufen_; }
    bool zuGross() const { return zuGross_; }
    bool gestoppt() const { return gestoppt_; }
    // schreiben: a write to the device failed (the transfer was aborted); why, else empty.
    const QString& schreibfehler() const { return schreibfehler_; }
    // The body broke off: shorter than its declared length, or the transfer failed after
    // the head (Qt asking to send the request again after the head means just that).
    bool abgebrochen() const;

    // The resend rule, one table of cases (entscheide). Qt asks to send a request again when it
    // rewinds the body (erlaubeErneutesSenden); the door asks once the reply ended without an
    // answer (erneutSendbar). Qt reports nothing of an answer before its whole head, so once
    // the whole request went out the peer may have acted on it. A request goes out twice at
    // most, and never after the caller cancelled.
    enum class Anlass {
        qtFragt,       // Qt wants to rewind the body and send again
        antwortEndete, // the reply ended: may the door send it once more?
    };
    // How a reply ended, as far as the rule cares.
    enum class Ende {
        offen,               // not yet
        nichtVerarbeitet,    // HTTP/2: a GOAWAY named the stream unprocessed or came before it
        abgewiesen,          // HTTP/2: REFUSED_STREAM
        geschlossen,         // the connection closed (or broke) before an answer's head
        nameUnbekannt,       // the host's name did not resolve: no connection was ever made
        verbindungAbgelehnt, // the host refused the connection
        anderes,             // anything else: a time-out, a cancellation, an answer
    };
    // Which send of the request this is; there is no third.
    enum class Versand { erster, zweiterVonQt, zweiterVomTor };
    // Why a request went out a second time.
    enum class Grund {
        keiner,
        // HTTP/1.1: a connection an earlier request had left open closed before the head of an
        // answer (the server had closed it while idle). Only a GET or HEAD, or a request not
        // yet written whole: Qt reports nothing before a whole head, so a partial status line
        // looks the same, and only those may reach the peer twice.
        leerlauf,
        // Qt's own second send: such a connection closed before the request was written whole.
        vorDemGanzenSenden,
        nichtVerarbeitet, // HTTP/2: the GOAWAY named it unprocessed; any method
        abgewiesen,       // HTTP/2: REFUSED_STREAM; any method
        umleitung,        // not a second send: a redirect that keeps method and body
    };
    struct Lage {
        Anlass anlass = Anlass::antwortEndete;
        Ende ende = Ende::offen;
        Versand versand = Versand::erster;
        bool umleitung = false;       // Qt follows a 307 or 308
        bool gestoppt = false;        // the caller cancelled
        bool vomTorBeendet = false;   // the door cut it off: deadline, cap, a failed write
        bool antwortBegonnen = false; // anything of an answer came
        bool ganzGesendet = false;    // the whole request went out (on the latest connection)
        bool neueVerbindung = false;  // Qt opened a connection for it (not one left open)
        bool idempotent = false;      // GET or HEAD
    };
    enum class Wer { niemand, qt, tor };
    struct Entscheidung {
        Wer wer = Wer::niemand;
        Grund grund = Grund::keiner;
        // niemand: why not, for the log line; empty where the line tells the story already
        const char* warum = "";
    };
    static Entscheidung entscheide(const Lage& lage);

    // Qt asks to send the request again (from the body's rewind).
    bool erlaubeErneutesSenden();
    // The door itself may send the request once more (erneutSendbar); at such an end the line
    // waits for the door's word (weiter).
    void torSendetErneut(bool ja = true) { torSendetErneut_ = ja; }
    // Whether and why the door sends the request once more, now that the reply has ended;
    // keiner: not.
    Grund erneutSendbar() const;
    // The door's word after such an end: sent again (this reply writes no line, the next
    // one tells the story) or not (the line is written now).
    void weiter(bool erneutGesendet);
    // The door's own second send of a request, and why: never a third, and its line says so,
    // with the time since the first send began (bisherMs before this one).
    void istErneuterVersand(Grund grund, qint64 bisherMs) {
        versand_ = Versand::zweiterVomTor;
        grund_ = grund;
        bisherMs_ = bisherMs;
    }
    // sammeln: the body so far, including what the reply still holds.
    QByteArray nimmKoerper();
    qint64 empfangen() const { return std::max(empfangen_, fortschritt_); }
    // lassen: the reader took this many bytes of the body.
    void gelesen(qint64 bytes) { empfangen_ += bytes; }

    // A request without a body: Qt reports no step of its sending, so it counts as written
    // from the start.
    void ohneKoerper() { geschrieben_ = true; }

    // The caller gave up (a stop token, the owner went): aborts, and the log line says so.
    // Also after the reply ended, while the door may still send the request again.
    void brichAb();

    // lassen: the reader's verdict on the body, which only it can judge (an event stream by
    // its end marker). Writes the log line; without a verdict it is written when the reply
    // goes.
    enum class Urteil { offen, vollstaendig, abgeschnitten };
    void urteile(Urteil urteil);

private:
    void kopf();
    void lies();
    qint64 grenze() const;
    void schreibeLog();
    bool idempotent() const;
    Lage lage(Anlass anlass) const;
    Ende ende() const;
    QString erneutGesendetWeil() const;

    QPointer<QNetworkReply> reply_;
    Grenzen grenzen_;
    Koerper umgang_;
    QString beschreibung_;
    QElapsedTimer uhr_;
    QByteArray koerper_;
    QPointer<QIODevice> ziel_;
    QString schreibfehler_;
    qint64 empfangen_ = 0;
    qint64 erwartet_ = -1; // the declared length of a body sent as is
    int status_ = 0;
    bool fristAbgelaufen_ = false;
    bool zuGross_ = false;
    bool gestoppt_ = false;
    bool geloggt_ = false;
    qint64 fortschritt_ = 0;         // lassen: what Qt says has arrived
    bool frischeVerbindung_ = false; // Qt opened a connection for this request
    bool antwortBegonnen_ = false;   // the answer's head arrived
    bool geschrieben_ = false;       // the whole request went out (on the latest connection)
    bool torSendetErneut_ = false;
    bool zurueckspulenGefragt_ = false; // Qt asked to send again (erlaubeErneutesSenden)
    Versand versand_ = Versand::erster;
    Grund grund_ = Grund::keiner; // why it went out a second time
    qint64 bisherMs_ = 0;
    // Why Qt's wish to send again was refused, for the log line; empty: never refused.
    QString verweigert_;
    Urteil urteil_ = Urteil::offen;
};
