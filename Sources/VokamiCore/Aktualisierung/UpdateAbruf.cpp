#include "VokamiCore/Aktualisierung/UpdateAbruf.h"

#include "VokamiCore/Groq/HttpTor.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"

namespace UpdateAbruf {

QCoro::Task<QByteArray> lade(QNetworkAccessManager* session, QUrl url, Grenzen grenzen,
                             bool nur200) {
    HttpAnfrage anfrage;
    anfrage.netz.setUrl(url);
    HttpTor::Grenzen g;
    g.fristMs = grenzen.fristMs;
    g.ruheMs = grenzen.ruheMs;
    g.maxBytes = grenzen.bytes;
    g.maxFehlerBytes = nur200 ? HttpTor::fehlerBytes : grenzen.bytes;
    HttpTor::Antwort antwort;
    try {
        antwort = co_await HttpTor::sende(std::move(anfrage), g, {}, session);
    } catch (const TransportFehler& f) {
        throw Fehler(f.text);
    } catch (const Abbruch&) {
        throw Fehler(QStringLiteral("abgebrochen"));
    }
    if (nur200 && antwort.status > 0 && antwort.status != 200)
        throw Fehler(QStringLiteral("HTTP-Status ") + QString::number(antwort.status));
    if (antwort.rest == HttpTor::Antwort::Rest::zuGross)
        throw Fehler(QStringLiteral("Antwort größer als ") + QString::number(grenzen.bytes) +
                     QStringLiteral(" Bytes"));
    if (antwort.rest == HttpTor::Antwort::Rest::abgebrochen)
        throw Fehler(QStringLiteral("Antwort unvollständig"));
    co_return antwort.koerper;
}

} // namespace UpdateAbruf
