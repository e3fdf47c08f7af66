#include "VokamiCore/Netz/AntwortWaechter.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Netz/Lesegrenze.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QTimer>

namespace {
bool istErfolg(int status) {
    return status == 0 || (status >= 200 && status <= 299);
}

// Network-layer failures; Qt also reports 4xx and 5xx answers as errors, from 200 up.
bool istTransportfehler(QNetworkReply::NetworkError fehler) {
    return fehler > 0 && fehler < 200;
}

// How Qt's HTTP/2 code words a stream the server refused (REFUSED_STREAM) and requests a
// GOAWAY came before: its error codes alone also stand for other failures.
const QLatin1String abgewiesenerStrom("Server refused a stream");
const QLatin1String goawayVorDemStart("GOAWAY received, cannot start a request");
} // namespace

AntwortWaechter::AntwortWaechter(QNetworkReply* reply, Grenzen grenzen, Koerper umgang,
                                 QString beschreibung, QIODevice* ziel)
    : QObject(reply)
    , reply_(reply)
    , grenzen_(grenzen)
    , umgang_(umgang)
    , beschreibung_(std::move(beschreibung))
    , ziel_(ziel) {
    uhr_.start();
    if (grenzen_.fristMs > 0) {
        QTimer::singleShot(grenzen_.fristMs, this, [this] {
            if (!reply_ || reply_->isFinished()) return;
            fristAbgelaufen_ = true;
            reply_->abort();
        });
    }
    // Emitted only when Qt starts a connection for this request: without it the request went
    // out on a connection that an earlier one had left open. (Qt's own later reconnects for
    // the same request do not emit it.)
    connect(reply, &QNetworkReply::socketStartedConnecting, this,
            [this] { frischeVerbindung_ = true; });
    // The last step of the body handed to the socket (0 of 0 for an empty one). Qt also
    // reports 0 of 0 when a reply that never reported a step ends, whatever was written.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 gesendet, qint64 gesamt) {
        if (reply_ && reply_->isFinished()) return;
        if (gesamt >= 0 && gesendet >= gesamt) geschrieben_ = true;
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &AntwortWaechter::kopf);
    connect(reply, &QNetworkReply::readyRead, this, [this] { antwortBegonnen_ = true; });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 empfangen, qint64) {
        if (empfangen > 0) antwortBegonnen_ = true;
        if (umgang_ == Koerper::lassen) fortschritt_ = empfangen;
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        // A body left to its reader is judged by it.
        if (umgang_ == Koerper::lassen) return;
        if (torSendetErneut_ && erneutSendbar() != Grund::keiner) return;
        schreibeLog();
    });
    Lesegrenze::setze(reply, Lesegrenze::pufferBytes);
    if (umgang_ == Koerper::lassen) return;
    connect(reply, &QNetworkReply::readyRead, this, &AntwortWaechter::lies);
}

AntwortWaechter::~AntwortWaechter() {
    // A reply deleted before it finished (its network manager went away) still gets its line.
    schreibeLog();
}

void AntwortWaechter::kopf() {
    if (!reply_ || zuGross_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    antwortBegonnen_ = true;
    status_ = status.toInt();
    // These answers have no body, whatever length their head names.
    const bool kopfAnfrage =
        reply_->operation() == QNetworkAccessManager::HeadOperation ||
        reply_->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray() == "HEAD";
    if (kopfAnfrage || status_ == 204 || status_ == 304 || (status_ >= 100 && status_ <= 199)) {
        erwartet_ = -1;
        return;
    }
    const QVariant laenge = reply_->header(QNetworkRequest::ContentLengthHeader);
    // Qt unpacks a compressed body: its declared length then says nothing about what we read.
    const QByteArray kodierung = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    const bool unverpackt = kodierung.isEmpty() || kodierung == "identity";
    erwartet_ = laenge.isValid() && unverpackt ? laenge.toLongLong() : -1;
    if (umgang_ == Koerper::lassen || !laenge.isValid()) return;
    const qint64 max = grenze();
    if (max >= 0 && laenge.toLongLong() > max) {
        zuGross_ = true;
        reply_->abort();
        return;
    }
    if (umgang_ == Koerper::sammeln && erwartet_ > koerper_.capacity()) koerper_.reserve(erwartet_);
}

qint64 AntwortWaechter::grenze() const {
    return istErfolg(status_) ? grenzen_.maxBytes : grenzen_.maxFehlerBytes;
}

bool AntwortWaechter::abgebrochen() const {
    if (!reply_ || fristAbgelaufen_ || zuGross_ || gestoppt_ || !schreibfehler_.isEmpty())
        return false;
    if (status_ <= 0) return false;
    // After the head Qt asks to send again only when the connection closed inside the body
    // (a chunked body before its last chunk too, which Qt would otherwise end without error).
    if (istTransportfehler(reply_->error()) || reply_->error() == QNetworkReply::ContentReSendError)
        return true;
    return erwartet_ >= 0 && empfangen() < erwartet_;
}

namespace {

using Anlass = AntwortWaechter::Anlass;
using Ende = AntwortWaechter::Ende;
using Grund = AntwortWaechter::Grund;
using Lage = AntwortWaechter::Lage;
using Versand = AntwortWaechter::Versand;
using Wer = AntwortWaechter::Wer;

struct Fall {
    Anlass anlass;
    bool (*trifft)(const Lage&);
    AntwortWaechter::Entscheidung entscheidung;
};

// The resend rule: the first case that fits decides.
constexpr Fall regel[] = {
    // Qt wants to send again, on a new connection. Qt reports nothing of an answer before its
    // whole head, so "nothing came" is known only while the request was not yet written whole.
    {Anlass::qtFragt, [](const Lage& l) { return l.umleitung; }, {Wer::qt, Grund::umleitung}},
    {Anlass::qtFragt, [](const Lage& l) { return l.gestoppt; }, {Wer::niemand, {}, "abgebrochen"}},
    {Anlass::qtFragt,
     [](const Lage& l) { return l.antwortBegonnen; },
     {Wer::niemand, {}, "die Antwort hatte begonnen"}},
    // Once the request was written whole the peer may have acted on it (a GET or HEAD the door
    // then sends once more itself).
    {Anlass::qtFragt,
     [](const Lage& l) { return l.ganzGesendet && l.versand != Versand::erster; },
     {Wer::niemand, {}, "auch der zweite Versand blieb ohne Antwort"}},
    {Anlass::qtFragt,
     [](const Lage& l) { return l.ganzGesendet; },
     {Wer::niemand, {}, "die Anfrage war ganz gesendet"}},
    {Anlass::qtFragt,
     [](const Lage& l) { return l.versand == Versand::zweiterVomTor; },
     {Wer::niemand, {}, "schon einmal erneut gesendet"}},
    // Qt may ask again for the same failure before its second send went out: still that one.
    {Anlass::qtFragt,
     [](const Lage& l) { return l.versand == Versand::zweiterVonQt; },
     {Wer::qt, Grund::vorDemGanzenSenden}},
    // A fresh connection that failed says something about the peer, not about an idle close.
    {Anlass::qtFragt,
     [](const Lage& l) { return l.neueVerbindung; },
     {Wer::niemand, {}, "auf einer neuen Verbindung"}},
    {Anlass::qtFragt, [](const Lage&) { return true; }, {Wer::qt, Grund::vorDemGanzenSenden}},

    // The reply ended; Qt gave up without sending it again.
    {Anlass::antwortEndete, [](const Lage& l) { return l.ende == Ende::offen; }, {}},
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.versand != Versand::erster; },
     {Wer::niemand, {}, "schon einmal erneut gesendet"}},
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.gestoppt; },
     {Wer::niemand, {}, "abgebrochen"}},
    // The line tells why already.
    {Anlass::antwortEndete, [](const Lage& l) { return l.antwortBegonnen || l.vomTorBeendet; }, {}},
    // HTTP/2 streams the server says it never acted on; Qt never sends them again itself.
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.ende == Ende::nichtVerarbeitet; },
     {Wer::tor, Grund::nichtVerarbeitet}},
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.ende == Ende::abgewiesen; },
     {Wer::tor, Grund::abgewiesen}},
    // Never met a server: a second send would only ask the same again.
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.ende == Ende::nameUnbekannt; },
     {Wer::niemand, {}, "keine Verbindung, der Name des Servers ließ sich nicht auflösen"}},
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.ende == Ende::verbindungAbgelehnt; },
     {Wer::niemand, {}, "keine Verbindung, der Server nahm sie nicht an"}},
    {Anlass::antwortEndete, [](const Lage& l) { return l.ende != Ende::geschlossen; }, {}},
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.neueVerbindung; },
     {Wer::niemand, {}, "auf einer neuen Verbindung"}},
    // The server had closed a connection left open while idle; a partial status line looks
    // the same, so only what may reach the peer twice.
    {Anlass::antwortEndete,
     [](const Lage& l) { return l.idempotent || !l.ganzGesendet; },
     {Wer::tor, Grund::leerlauf}},
    {Anlass::antwortEndete,
     [](const Lage&) { return true; },
     {Wer::niemand, {}, "die Anfrage war ganz gesendet"}},
};

} // namespace

AntwortWaechter::Entscheidung AntwortWaechter::entscheide(const Lage& lage) {
    for (const Fall& f : regel)
        if (f.anlass == lage.anlass && f.trifft(lage)) return f.entscheidung;
    return {};
}

AntwortWaechter::Ende AntwortWaechter::ende() const {
    if (!reply_ || !reply_->isFinished()) return Ende::offen;
    const QNetworkReply::NetworkError fehler = reply_->error();
    // A GOAWAY(NO_ERROR) ends a stream above its last stream id with ContentReSendError, which
    // an HTTP/1.1 request gets only after Qt asked to send it again.
    if (fehler == QNetworkReply::ContentReSendError && !zurueckspulenGefragt_)
        return Ende::nichtVerarbeitet;
    if (fehler == QNetworkReply::ProtocolUnknownError &&
        reply_->errorString().startsWith(goawayVorDemStart))
        return Ende::nichtVerarbeitet;
    if (fehler == QNetworkReply::ProtocolFailure && reply_->errorString() == abgewiesenerStrom)
        return Ende::abgewiesen;
    if (fehler == QNetworkReply::HostNotFoundError || fehler == QNetworkReply::ProxyNotFoundError)
        return Ende::nameUnbekannt;
    if (fehler == QNetworkReply::ConnectionRefusedError ||
        fehler == QNetworkReply::ProxyConnectionRefusedError)
        return Ende::verbindungAbgelehnt;
    // Qt gave up, or asked to send again and was told no. (Its silence limit ends a reply as
    // cancelled.)
    if (fehler == QNetworkReply::ContentReSendError ||
        (istTransportfehler(fehler) && fehler != QNetworkReply::OperationCanceledError &&
         fehler != QNetworkReply::TimeoutError))
        return Ende::geschlossen;
    return Ende::anderes;
}

AntwortWaechter::Lage AntwortWaechter::lage(Anlass anlass) const {
    Lage l;
    l.anlass = anlass;
    l.ende = ende();
    l.versand = versand_;
    const QVariant status =
        reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    l.umleitung = status.toInt() == 307 || status.toInt() == 308;
    l.gestoppt = gestoppt_;
    l.vomTorBeendet = fristAbgelaufen_ || zuGross_ || !schreibfehler_.isEmpty();
    l.antwortBegonnen = antwortBegonnen_ || status_ > 0 || status.isValid();
    l.ganzGesendet = geschrieben_;
    l.neueVerbindung = frischeVerbindung_;
    l.idempotent = idempotent();
    return l;
}

bool AntwortWaechter::erlaubeErneutesSenden() {
    if (!reply_) return false;
    const Entscheidung e = entscheide(lage(Anlass::qtFragt));
    // Following a redirect is no second send.
    if (e.grund == Grund::umleitung) return e.wer == Wer::qt;
    zurueckspulenGefragt_ = true;
    if (e.wer != Wer::qt) {
        if (verweigert_.isEmpty()) verweigert_ = QString::fromUtf8(e.warum);
        return false;
    }
    versand_ = Versand::zweiterVonQt;
    grund_ = e.grund;
    return true;
}

bool AntwortWaechter::idempotent() const {
    if (!reply_) return false;
    const QByteArray verb =
        reply_->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    if (!verb.isEmpty()) return verb == "GET" || verb == "HEAD";
    return reply_->operation() == QNetworkAccessManager::GetOperation ||
           reply_->operation() == QNetworkAccessManager::HeadOperation;
}

AntwortWaechter::Grund AntwortWaechter::erneutSendbar() const {
    const Entscheidung e = entscheide(lage(Anlass::antwortEndete));
    return e.wer == Wer::tor ? e.grund : Grund::keiner;
}

void AntwortWaechter::weiter(bool erneutGesendet) {
    if (erneutGesendet)
        geloggt_ = true;
    else
        schreibeLog();
}

void AntwortWaechter::urteile(Urteil urteil) {
    if (urteil_ == Urteil::offen) urteil_ = urteil;
    schreibeLog();
}

QByteArray AntwortWaechter::nimmKoerper() {
    lies();
    return std::exchange(koerper_, {});
}

void AntwortWaechter::brichAb() {
    if (!reply_) return;
    // Once it has ended, only a request the door may still send again has anything to stop.
    if (reply_->isFinished() && !torSendetErneut_) return;
    gestoppt_ = true;
    if (!reply_->isFinished()) reply_->abort();
}

void AntwortWaechter::lies() {
    if (!reply_ || zuGross_ || !schreibfehler_.isEmpty() || umgang_ == Koerper::lassen) return;
    if (status_ == 0) kopf();
    if (zuGross_) return;
    const qint64 max = grenze();
    const bool schreibt = umgang_ == Koerper::schreiben && istErfolg(status_);
    const bool sammelt =
        umgang_ == Koerper::sammeln || (umgang_ == Koerper::schreiben && !istErfolg(status_));
    while (reply_->bytesAvailable() > 0) {
        const QByteArray stueck = reply_->read(Lesegrenze::pufferBytes);
        if (stueck.isEmpty()) break;
        empfangen_ += stueck.size();
        if (max >= 0 && empfangen_ > max) {
            zuGross_ = true;
            // An error text is kept up to its cap; a success body past its cap is unusable.
            if (!sammelt || istErfolg(status_)) {
                koerper_.clear();
                koerper_.squeeze();
            } else {
                koerper_.append(stueck.left(max - koerper_.size()));
            }
            reply_->abort();
            return;
        }
        if (schreibt) {
            // A short write is a failure too: the body on disk would be cut.
            if (!ziel_ || ziel_->write(stueck) != stueck.size()) {
                schreibfehler_ = ziel_ && !ziel_->errorString().isEmpty()
                                     ? ziel_->errorString()
                                     : QStringLiteral("Ziel nicht beschreibbar");
                reply_->abort();
                return;
            }
        } else if (sammelt) {
            koerper_.append(stueck);
        }
    }
}

void AntwortWaechter::schreibeLog() {
    if (geloggt_) return;
    geloggt_ = true;
    if (reply_ && umgang_ != Koerper::lassen) lies();
    const bool auffaellig = fristAbgelaufen_ || zuGross_;
    if (grenzen_.nurAuffaelligesLoggen && !auffaellig) return;

    const QNetworkReply::NetworkError fehler =
        reply_ ? reply_->error() : QNetworkReply::UnknownNetworkError;
    // A streamed answer whose reader gave up at an error status: its head is all that counts.
    if (reply_ && status_ == 0) {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) status_ = status.toInt();
    }
    const bool ungelesenerFehler = umgang_ == Koerper::lassen && status_ > 0 && !istErfolg(status_);
    QString ausgang;
    if (!reply_) {
        ausgang = QStringLiteral("beendet ohne Ende");
    } else if (status_ > 0) {
        ausgang = QString::number(status_);
    } else if (fehler == QNetworkReply::NoError) {
        ausgang = QStringLiteral("ohne HTTP");
    } else {
        ausgang = QStringLiteral("ohne Antwort");
    }
    // What became of the answer: complete, cut, cancelled, or cut off by the door.
    QString zusatz;
    bool fehlertext = reply_ && istTransportfehler(fehler);
    if (fristAbgelaufen_) {
        zusatz = QStringLiteral(", Frist von %1 ms abgelaufen").arg(grenzen_.fristMs);
        fehlertext = false;
    } else if (zuGross_) {
        zusatz = QStringLiteral(", über %1 B: abgebrochen").arg(grenze());
        fehlertext = false;
    } else if (!schreibfehler_.isEmpty()) {
        zusatz = QStringLiteral(", nicht geschrieben: ") + schreibfehler_;
        fehlertext = false;
    } else if (urteil_ == Urteil::vollstaendig) {
        // The reader ends the transfer itself once the stream said it was complete.
        zusatz = QStringLiteral(", vollständig");
        fehlertext = false;
    } else if (gestoppt_) {
        zusatz = QStringLiteral(", abgebrochen");
        fehlertext = false;
    } else if (ungelesenerFehler) {
        // Whether Qt had the error text whole when the reader let go says nothing.
        zusatz = QStringLiteral(", Fehlertext nicht gelesen");
        fehlertext = false;
    } else if (urteil_ == Urteil::abgeschnitten || abgebrochen()) {
        zusatz = QStringLiteral(", abgeschnitten");
    } else if (reply_ && status_ > 0 && umgang_ != Koerper::lassen && !istTransportfehler(fehler)) {
        zusatz = QStringLiteral(", vollständig");
    }
    // Qt's texts of status errors name the whole address; those of the network layer do not.
    if (fehlertext) zusatz += QStringLiteral(" (") + reply_->errorString() + QLatin1Char(')');
    // One story of the connection: sent again or not, and why.
    const bool ohneKopf = reply_ && status_ <= 0;
    const bool verweigertOhneKopf = ohneKopf && fehler == QNetworkReply::ContentReSendError;
    const bool erneut = versand_ != Versand::erster;
    if (reply_ && fehler == QNetworkReply::ContentReSendError && status_ > 0) {
        zusatz += QStringLiteral(" (Verbindung im Körper geschlossen)");
    } else if (verweigertOhneKopf && erneut) {
        zusatz += QStringLiteral(" (einmal erneut gesendet: ") + erneutGesendetWeil() +
                  QStringLiteral("; auch danach ohne Antwort geschlossen)");
    } else if (erneut) {
        zusatz +=
            QStringLiteral(" (einmal erneut gesendet: ") + erneutGesendetWeil() + QLatin1Char(')');
    } else if (ohneKopf) {
        // Why not, where a second send was a question: a cancellation tells it all, else Qt's
        // refused wish, else the door's own word.
        const Ende e = ende();
        const bool frage = zurueckspulenGefragt_ || (e != Ende::offen && e != Ende::anderes);
        QString warum = gestoppt_ ? QStringLiteral("abgebrochen") : verweigert_;
        if (warum.isEmpty() && frage)
            warum = QString::fromUtf8(entscheide(lage(Anlass::antwortEndete)).warum);
        if (verweigertOhneKopf && zurueckspulenGefragt_) {
            zusatz += QStringLiteral(" (Verbindung ohne Antwort geschlossen; nicht erneut "
                                     "gesendet: ") +
                      warum + QLatin1Char(')');
        } else if (verweigertOhneKopf) {
            zusatz += QStringLiteral(" (") + reply_->errorString() +
                      (warum.isEmpty() ? QStringLiteral("; nicht erneut gesendet)")
                                       : QStringLiteral("; nicht erneut gesendet: ") + warum +
                                             QLatin1Char(')'));
        } else if (frage && !warum.isEmpty()) {
            zusatz += QStringLiteral(" (nicht erneut gesendet: ") + warum + QLatin1Char(')');
        }
    }
    log().schreibe(
        QStringLiteral("HTTP ") + beschreibung_ + QStringLiteral(" → ") + ausgang +
        QStringLiteral(", %1 B, %2 ms").arg(empfangen()).arg(bisherMs_ + uhr_.elapsed()) + zusatz);
}

QString AntwortWaechter::erneutGesendetWeil() const {
    switch (grund_) {
    case Grund::leerlauf:
        return QStringLiteral("eine offen gehaltene Verbindung war ohne Antwort geschlossen");
    case Grund::vorDemGanzenSenden:
        return QStringLiteral("eine offen gehaltene Verbindung war geschlossen, bevor die Anfrage "
                              "ganz gesendet war");
    case Grund::nichtVerarbeitet:
        return QStringLiteral("der Server hatte sie laut GOAWAY nicht verarbeitet");
    case Grund::abgewiesen:
        return QStringLiteral("der Server hatte den Stream abgewiesen (REFUSED_STREAM)");
    case Grund::keiner:
    case Grund::umleitung:
        break;
    }
    return {};
}
