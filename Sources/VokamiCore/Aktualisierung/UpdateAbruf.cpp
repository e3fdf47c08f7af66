#include "VokamiCore/Aktualisierung/UpdateAbruf.h"

#include "VokamiCore/Groq/Lesegrenze.h"
#include "VokamiCore/Groq/NetzWarten.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace UpdateAbruf {

QCoro::Task<QByteArray> lade(QNetworkAccessManager* session, QUrl url, int zeitlimitMs,
                             qint64 grenze, bool nur200) {
    QNetworkRequest anfrage(url);
    anfrage.setTransferTimeout(zeitlimitMs);
    // Small steps on the main thread: the network thread pauses when this much waits unread,
    // so no single read copies a whole archive at once.
    constexpr qint64 puffer = 1024 * 1024;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(session->get(anfrage),
                                                                   [](QNetworkReply* r) {
                                                                       r->abort();
                                                                       r->deleteLater();
                                                                   });
    Lesegrenze::setze(reply.get(), puffer);
    QByteArray daten;
    for (;;) {
        co_await NetzWarten::regung(reply.get());
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (nur200 && status.isValid() && status.toInt() != 200)
            throw Fehler(QStringLiteral("HTTP-Status ") + QString::number(status.toInt()));
        const QVariant laenge = reply->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid() && laenge.toLongLong() > grenze)
            throw Fehler(QStringLiteral("Antwort größer als ") + QString::number(grenze) +
                         QStringLiteral(" Bytes"));
        if (laenge.isValid() && daten.capacity() < laenge.toLongLong())
            daten.reserve(laenge.toLongLong());
        daten += reply->readAll();
        if (daten.size() > grenze)
            throw Fehler(QStringLiteral("Antwort größer als ") + QString::number(grenze) +
                         QStringLiteral(" Bytes"));
        if (reply->isFinished()) break;
    }
    // An HTTP error status still carries a body; only a missing answer is a failure here.
    if (reply->error() != QNetworkReply::NoError &&
        (nur200 || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()))
        throw Fehler(reply->errorString());
    co_return daten;
}

} // namespace UpdateAbruf
