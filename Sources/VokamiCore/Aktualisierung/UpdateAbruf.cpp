/*
 * Fetches one URL and turns the failures it recognises into a single exception type whose text
 * goes to the log. Both public coroutines run through hole, which passes the caller's limits to
 * HttpTor, translates its exceptions and then judges the status and the state of the body. One of
 * them returns the body from memory, the other lets it flow into a device and reports how much
 * arrived.
 */
#include "VokamiCore/Aktualisierung/UpdateAbruf.h"

#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/HttpStatus.h"
#include "VokamiCore/Netz/HttpTor.h"

#include <QFileDevice>

namespace UpdateAbruf {

namespace {

HttpTor::Grenzen torGrenzen(const Grenzen& grenzen) {
    HttpTor::Grenzen g;
    g.fristMs = grenzen.fristMs;
    g.ruheMs = grenzen.ruheMs;
    g.maxBytes = grenzen.bytes;
    g.maxFehlerBytes = HttpTor::fehlerBytes;
    return g;
}

// `ziel` set: the body went there.
QCoro::Task<HttpTor::Antwort> hole(QNetworkAccessManager* session, QUrl url, Grenzen grenzen,
                                   QIODevice* ziel) {
    HttpAnfrage anfrage;
    anfrage.netz.setUrl(url);
    HttpTor::Antwort antwort;
    try {
        // The task is created and awaited inside the try, so a failure in either step is
        // translated.
        auto lauf =
            ziel ? HttpTor::speichere(std::move(anfrage), torGrenzen(grenzen), *ziel, {}, session)
                 : HttpTor::sende(std::move(anfrage), torGrenzen(grenzen), {}, session);
        antwort = co_await std::move(lauf);
    } catch (const TransportFehler& f) {
        throw Fehler(f.text);
    } catch (const Abbruch&) {
        throw Fehler(QStringLiteral("abgebrochen"));
    }
    // The status is judged before the body: a 404 whose body also broke off is reported as a
    // status.
    if (antwort.status > 0 && antwort.status != 200)
        throw Fehler(QStringLiteral("HTTP-Status ") + HttpStatus::inWorten(antwort.status));
    if (antwort.rest == HttpTor::Antwort::Rest::nichtGeschrieben)
        throw Fehler(QStringLiteral("Archiv nicht geschrieben: ") + antwort.schreibfehler);
    if (antwort.rest == HttpTor::Antwort::Rest::zuGross)
        throw Fehler(QStringLiteral("Antwort größer als ") + QString::number(grenzen.bytes) +
                     QStringLiteral(" Bytes"));
    if (antwort.rest == HttpTor::Antwort::Rest::abgebrochen)
        throw Fehler(QStringLiteral("Antwort unvollständig"));
    co_return antwort;
}

} // namespace

QCoro::Task<QByteArray> lade(QNetworkAccessManager* session, QUrl url, Grenzen grenzen) {
    auto lauf = hole(session, std::move(url), grenzen, nullptr);
    const HttpTor::Antwort antwort = co_await std::move(lauf);
    co_return antwort.koerper;
}

QCoro::Task<qint64> speichere(QNetworkAccessManager* session, QUrl url, Grenzen grenzen,
                              QIODevice& ziel) {
    // The device need not start at 0: from position 100 to 350 the result is 250.
    const qint64 vorher = ziel.pos();
    auto lauf = hole(session, std::move(url), grenzen, &ziel);
    // The answer is dropped on purpose: hole has already thrown on a failure, and the body is in
    // ziel.
    co_await std::move(lauf);
    // A buffered file reports its last write only here.
    if (auto* datei = qobject_cast<QFileDevice*>(&ziel); datei && !datei->flush())
        throw Fehler(QStringLiteral("Archiv nicht geschrieben: ") + datei->errorString());
    co_return ziel.pos() - vorher;
}

} // namespace UpdateAbruf
