/*
 * Runs one network request to its end and turns the outcome into a status with its body or a
 * thrown TransportFehler. The coroutine frame owns the reply, so returning, throwing and
 * destroying the frame all release it through the same deleter.
 */
#include "VokamiCore/Konto/HttpAntwort.h"

#include "VokamiCore/Grundlagen/TransportFehler.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace {

// deleteLater instead of delete, because the release can run while the reply is still emitting the
// signal that resumed the coroutine.
struct ReplyLoescher {
    void operator()(QNetworkReply* r) const {
        if (!r->isFinished()) r->abort();
        r->deleteLater();
    }
};

} // namespace

QCoro::Task<HttpAntwort> HttpAntwort::sende(QNetworkAccessManager* session, QNetworkRequest anfrage,
                                            QByteArray methode, QByteArray koerper,
                                            QObject* besitzer) {
    std::unique_ptr<QNetworkReply, ReplyLoescher> reply(
        methode == "GET" && koerper.isEmpty()
            ? session->get(anfrage)
            : session->sendCustomRequest(anfrage, methode, koerper));
    QNetworkReply* laufend = reply.get();
    // The reply is the context object, so the connection ends with it and the lambda never meets a
    // deleted reply.
    if (besitzer)
        QObject::connect(besitzer, &QObject::destroyed, laufend, [laufend] { laufend->abort(); });
    co_await laufend;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() > 0)
        co_return HttpAntwort{status.toInt(), reply->readAll()};
    const QNetworkReply::NetworkError fehler = reply->error();
    // Nobody else aborts these requests: a cancellation is the transfer time-out.
    if (fehler == QNetworkReply::OperationCanceledError)
        throw TransportFehler(QNetworkReply::TimeoutError, QStringLiteral("Zeitüberschreitung"));
    if (fehler != QNetworkReply::NoError) throw TransportFehler(fehler, reply->errorString());
    // Finished with neither an error nor a status: status stays 0 and istHttp() is false.
    co_return HttpAntwort{};
}
