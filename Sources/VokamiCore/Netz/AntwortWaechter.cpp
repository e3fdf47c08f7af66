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

bool AntwortWaechter::erlaubeErneutesSenden() {
    if (!reply_) return false;
    // Qt follows a redirect that keeps method and body, as the session's policy allows.
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 307 || status == 308) return true;
    zurueckspulenGefragt_ = true;
    const auto nein = [this](QString warum) {
        if (verweigert_.isEmpty()) verweigert_ = std::move(warum);
        return false;
    };
    if (gestoppt_) return nein(QStringLiteral("abgebrochen"));
    if (antwortBegonnen_) return nein(QStringLiteral("die Antwort hatte begonnen"));
    // The request that went out may have reached the peer whole, and a partial status line
    // would have told nobody. (A GET the door then sends once more itself.)
    if (geschrieben_)
        return nein(erneutGesendet_ ? QStringLiteral("auch der zweite Versand blieb ohne Antwort")
                                    : QStringLiteral("die Anfrage war ganz gesendet"));
    // The second send has not gone out yet: Qt reports the same failure twice.
    if (erneutGesendet_)
        return grund_ != Grund::keiner ? nein(QStringLiteral("schon einmal erneut gesendet"))
                                       : true;
    // A fresh connection that failed says something about the peer, not about an idle
    // timeout.
    if (frischeVerbindung_) return nein(QStringLiteral("auf einer neuen Verbindung"));
    erneutGesendet_ = true;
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
    if (!reply_ || !reply_->isFinished() || erneutGesendet_ || antwortBegonnen_ || status_ > 0 ||
        reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return Grund::keiner;
    // The caller gave up, or the door cut it off.
    if (gestoppt_ || fristAbgelaufen_ || zuGross_ || !schreibfehler_.isEmpty())
        return Grund::keiner;
    const QNetworkReply::NetworkError fehler = reply_->error();
    // HTTP/2 streams the server says it never acted on; Qt never sends them again itself. A
    // GOAWAY(NO_ERROR) ends a stream above its last stream id with ContentReSendError, which
    // an HTTP/1.1 request gets only after Qt asked to send it again.
    if (fehler == QNetworkReply::ContentReSendError && !zurueckspulenGefragt_)
        return Grund::nichtVerarbeitet;
    if (fehler == QNetworkReply::ProtocolUnknownError &&
        reply_->errorString().startsWith(goawayVorDemStart))
        return Grund::nichtVerarbeitet;
    if (fehler == QNetworkReply::ProtocolFailure && reply_->errorString() == abgewiesenerStrom)
        return Grund::abgewiesen;
    // A connection that closed: Qt gave up, or asked to send again and the door said no. (Qt's
    // silence limit ends a reply as cancelled.)
    const bool geschlossen =
        fehler == QNetworkReply::ContentReSendError ||
        (istTransportfehler(fehler) && fehler != QNetworkReply::OperationCanceledError &&
         fehler != QNetworkReply::TimeoutError);
    // A fresh connection that failed says something about the peer, not about an idle close.
    if (!geschlossen || frischeVerbindung_) return Grund::keiner;
    return idempotent() || !geschrieben_ ? Grund::leerlauf : Grund::keiner;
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
    const bool verweigertOhneKopf =
        reply_ && fehler == QNetworkReply::ContentReSendError && status_ <= 0;
    if (reply_ && fehler == QNetworkReply::ContentReSendError && status_ > 0) {
        zusatz += QStringLiteral(" (Verbindung im Körper geschlossen)");
    } else if (verweigertOhneKopf && erneutGesendet_) {
        zusatz += QStringLiteral(" (einmal erneut gesendet: ") + erneutGesendetWeil() +
                  QStringLiteral("; auch danach ohne Antwort geschlossen)");
    } else if (verweigertOhneKopf && zurueckspulenGefragt_) {
        zusatz +=
            QStringLiteral(" (Verbindung ohne Antwort geschlossen; nicht erneut gesendet: ") +
            (gestoppt_ || verweigert_.isEmpty() ? QStringLiteral("abgebrochen") : verweigert_) +
            QLatin1Char(')');
    } else if (verweigertOhneKopf) {
        zusatz += QStringLiteral(" (") + reply_->errorString() +
                  (gestoppt_ ? QStringLiteral("; nicht erneut gesendet: abgebrochen)")
                             : QStringLiteral("; nicht erneut gesendet)"));
    } else if (erneutGesendet_) {
        zusatz +=
            QStringLiteral(" (einmal erneut gesendet: ") + erneutGesendetWeil() + QLatin1Char(')');
    }
    log().schreibe(
        QStringLiteral("HTTP ") + beschreibung_ + QStringLiteral(" → ") + ausgang +
        QStringLiteral(", %1 B, %2 ms").arg(empfangen()).arg(bisherMs_ + uhr_.elapsed()) + zusatz);
}

QString AntwortWaechter::erneutGesendetWeil() const {
    switch (grund_) {
    case Grund::leerlauf:
        return QStringLiteral("eine offen gehaltene Verbindung war ohne Antwort geschlossen");
    case Grund::nichtVerarbeitet:
        return QStringLiteral("der Server hatte sie laut GOAWAY nicht verarbeitet");
    case Grund::abgewiesen:
        return QStringLiteral("der Server hatte den Stream abgewiesen (REFUSED_STREAM)");
    case Grund::keiner:
        break;
    }
    // Qt's own second send.
    return QStringLiteral("eine offen gehaltene Verbindung war geschlossen, bevor die Anfrage "
                          "ganz gesendet war");
}
