#include "VokamiCore/Netz/SSEStrom.h"

#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/AntwortWaechter.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Netz/Lesegrenze.h"
#include "VokamiCore/Netz/NetzWarten.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

namespace {
// How long a complete stream's body may take to end on its own before it is cut off.
constexpr int nachlaufMs = 2000;
} // namespace

SSEStrom::SSEStrom(QNetworkReply* reply, AntwortWaechter* waechter, std::stop_token stop)
    : reply_(reply)
    , waechter_(waechter)
    , stop_(stop) {
    wecker_.emplace(stop_, [this] {
        abgebrochen_ = true;
        if (waechter_)
            waechter_->brichAb();
        else if (reply_)
            reply_->abort();
    });
}

SSEStrom::~SSEStrom() {
    wecker_.reset();
    // The line is written while the reply still exists; a verdict given before stands.
    if (waechter_) waechter_->urteile(AntwortWaechter::Urteil::offen);
    if (!reply_) return;
    if (reply_->isFinished()) {
        reply_->deleteLater();
        return;
    }
    // The end marker often comes a moment before the body's own end. Aborting then would
    // close a connection the next request could use: the body may end on its own first.
    if (vollstaendig_ && !abgebrochen_) {
        QNetworkReply* reply = reply_.data();
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        QTimer::singleShot(nachlaufMs, reply, [reply] {
            if (!reply->isFinished()) reply->abort();
        });
        return;
    }
    reply_->abort();
    reply_->deleteLater();
}

bool SSEStrom::meldetEnde(const QString& nutzlast) {
    if (!nutzlast.contains(QLatin1String("finish_reason")) &&
        !nutzlast.contains(QLatin1String("message_stop")))
        return false;
    const QJsonObject o = QJsonDocument::fromJson(nutzlast.toUtf8()).object();
    if (o.value(QStringLiteral("type")).toString() == QLatin1String("message_stop")) return true;
    for (const QJsonValue& wahl : o.value(QStringLiteral("choices")).toArray()) {
        const QJsonValue grund = wahl.toObject().value(QStringLiteral("finish_reason"));
        if (grund.isString() && !grund.toString().isEmpty()) return true;
    }
    return false;
}

QCoro::Task<int> SSEStrom::warteAufKopf() {
    while (true) {
        if (abgebrochen_ || !reply_) throw Abbruch{};
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) co_return status.toInt();
        if (reply_->isFinished()) {
            pruefeFehler();
            co_return -1; // not HTTP: read like a success
        }
        co_await NetzWarten::regung(reply_);
    }
}

QCoro::Task<std::optional<QString>> SSEStrom::naechste() {
    while (true) {
        if (leser_.hatNutzlast()) {
            QString nutzlast = leser_.naechsteNutzlast();
            if (meldetEnde(nutzlast)) endeGemeldet_ = true;
            co_return nutzlast;
        }
        if (leser_.fertig()) {
            urteile(AntwortWaechter::Urteil::vollstaendig);
            co_return std::nullopt;
        }
        if (leser_.zuLang()) verwirfUngueltig();
        if (abgebrochen_ || !reply_) throw Abbruch{};
        if (reply_->bytesAvailable() > 0) {
            const QByteArray daten = reply_->read(Lesegrenze::pufferBytes);
            gelesen_ += daten.size();
            if (waechter_) waechter_->gelesen(daten.size());
            if (gelesen_ > maxKoerperBytes) verwirfUngueltig();
            leser_.fuettere(daten);
            continue;
        }
        if (reply_->isFinished()) {
            pruefeFehler();
            leser_.beende();
            if (leser_.hatNutzlast()) continue;
            if (leser_.fertig() || endeGemeldet_) {
                urteile(AntwortWaechter::Urteil::vollstaendig);
                co_return std::nullopt;
            }
            // The body ended before the stream said it was complete: a cut answer.
            urteile(AntwortWaechter::Urteil::abgeschnitten);
            throw DienstFehler::ungueltigeAntwort();
        }
        co_await NetzWarten::regung(reply_);
    }
}

void SSEStrom::verwirfUngueltig() {
    wecker_.reset();
    if (waechter_)
        waechter_->brichAb();
    else if (reply_ && !reply_->isFinished())
        reply_->abort();
    throw DienstFehler::ungueltigeAntwort();
}

void SSEStrom::urteile(AntwortWaechter::Urteil urteil) {
    if (urteil == AntwortWaechter::Urteil::vollstaendig) vollstaendig_ = true;
    if (waechter_) waechter_->urteile(urteil);
}

void SSEStrom::pruefeFehler() {
    const auto fehler = reply_->error();
    if (abgebrochen_) throw Abbruch{};
    if (waechter_ && waechter_->fristAbgelaufen())
        throw TransportFehler(QNetworkReply::TimeoutError, QStringLiteral("Zeitüberschreitung"));
    const bool mitKopf = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // The door refused to let Qt send the request again: after the head, because the
    // connection closed inside the body; before it, after a connection closed unanswered.
    if (fehler == QNetworkReply::ContentReSendError && !mitKopf)
        throw TransportFehler(QNetworkReply::RemoteHostClosedError,
                              QStringLiteral("Verbindung ohne Antwort geschlossen"));
    if (fehler == QNetworkReply::NoError ||
        (fehler >= 200 && fehler != QNetworkReply::ContentReSendError))
        return;
    // Nobody asked to cancel: the transfer time-out aborted it.
    if (fehler == QNetworkReply::OperationCanceledError || fehler == QNetworkReply::TimeoutError)
        throw TransportFehler(QNetworkReply::TimeoutError, QStringLiteral("Zeitüberschreitung"));
    // The head arrived but the body broke off: the answer is unusable, the network fine.
    if (mitKopf) {
        urteile(AntwortWaechter::Urteil::abgeschnitten);
        throw DienstFehler::ungueltigeAntwort();
    }
    throw TransportFehler(fehler, reply_->errorString());
}
