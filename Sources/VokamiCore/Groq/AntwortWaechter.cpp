/*
 * Reads a reply's body in chunks as it arrives and aborts the reply once the deadline or the byte
 * cap is passed. A caller awaits the reply, takes the rest with nimmKoerper and then checks the
 * two flags, since both aborts look like a plain cancellation in the reply's own error.
 */
#include "VokamiCore/Groq/AntwortWaechter.h"

#include "VokamiCore/Groq/Lesegrenze.h"

#include <QNetworkReply>
#include <QTimer>

namespace {
// Qt pauses reading from the socket while this much is unread; we drain it on readyRead.
constexpr qint64 lesepufferBytes = 256 * 1024;
} // namespace

AntwortWaechter::AntwortWaechter(QNetworkReply* reply, int fristMs, qint64 grenzeBytes,
                                 Koerper umgang)
    : QObject(reply)
    , reply_(reply)
    , grenze_(grenzeBytes)
    , umgang_(umgang) {
    if (fristMs > 0) {
        QTimer::singleShot(fristMs, this, [this] {
            if (!reply_ || reply_->isFinished()) return;
            // Set before abort(), which emits finished() and may wake code that reads the flag.
            fristAbgelaufen_ = true;
            reply_->abort();
        });
    }
    if (umgang_ == Koerper::lassen) return;
    Lesegrenze::setze(reply, lesepufferBytes);
    connect(reply, &QNetworkReply::readyRead, this, &AntwortWaechter::lies);
}

QByteArray AntwortWaechter::nimmKoerper() {
    lies();
    return std::exchange(koerper_, {});
}

void AntwortWaechter::lies() {
    if (!reply_ || zuGross_) return;
    while (reply_->bytesAvailable() > 0) {
        const QByteArray stueck = reply_->read(lesepufferBytes);
        if (stueck.isEmpty()) break;
        empfangen_ += stueck.size();
        // A body of exactly the cap still passes: with 1000 allowed, a total of 1001 drops
        // everything.
        if (grenze_ >= 0 && empfangen_ > grenze_) {
            zuGross_ = true;
            koerper_.clear();
            koerper_.squeeze();
            reply_->abort();
            return;
        }
        if (umgang_ == Koerper::sammeln) koerper_.append(stueck);
    }
}
