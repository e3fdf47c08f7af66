/*
 * Reads a reply as a stream of event payloads, one per call. warteAufKopf waits for the status;
 * naechste then feeds arriving bytes to the parser and sleeps until the reply stirs again. Both
 * turn a stop into Abbruch and a broken connection into TransportFehler.
 */
#include "VokamiCore/Groq/SSEStrom.h"

#include "VokamiCore/Groq/NetzWarten.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"

#include <QNetworkReply>

SSEStrom::SSEStrom(QNetworkReply* reply, std::stop_token stop)
    : reply_(reply)
    , stop_(stop) {
    // Captures this, so the object must stay at its address while the callback exists.
    wecker_.emplace(stop_, [this] {
        abgebrochen_ = true;
        if (reply_) reply_->abort();
    });
}

SSEStrom::~SSEStrom() {
    // First, so that a late stop can't call into a half-destroyed object.
    wecker_.reset();
    if (!reply_) return;
    if (!reply_->isFinished()) reply_->abort();
    reply_->deleteLater();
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
        // Payloads already parsed are handed out before a stop or a reply error is looked at.
        if (leser_.hatNutzlast()) co_return leser_.naechsteNutzlast();
        if (leser_.fertig()) co_return std::nullopt;
        if (abgebrochen_ || !reply_) throw Abbruch{};
        if (reply_->bytesAvailable() > 0) {
            leser_.fuettere(reply_->readAll());
            continue;
        }
        if (reply_->isFinished()) {
            pruefeFehler();
            // The end of the body may complete a last payload, hence the second look.
            leser_.beende();
            if (leser_.hatNutzlast()) continue;
            co_return std::nullopt;
        }
        co_await NetzWarten::regung(reply_);
    }
}

void SSEStrom::pruefeFehler() const {
    const auto fehler = reply_->error();
    if (abgebrochen_) throw Abbruch{};
    // Codes from 200 up concern the HTTP answer, not the connection, and are left to the status
    // check.
    if (fehler == QNetworkReply::NoError || fehler >= 200) return;
    // Nobody asked to cancel: the transfer time-out aborted it.
    if (fehler == QNetworkReply::OperationCanceledError)
        throw TransportFehler(QNetworkReply::TimeoutError, QStringLiteral("Zeitüberschreitung"));
    throw TransportFehler(fehler, reply_->errorString());
}
