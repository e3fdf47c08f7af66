#include "VokamiCore/Konto/QAUpload.h"

#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Konto/QAMultipart.h"
#include "VokamiCore/Netz/HttpTor.h"

namespace {

// Fire and forget: it ends whatever becomes of the request, also when the network manager
// or the uploader goes away first, so its frame is never left behind.
QCoro::Task<> uebertrage(QNetworkAccessManager* session, HttpAnfrage anfrage,
                         HttpTor::Grenzen grenzen, QObject* besitzer) {
    try {
        auto senden = HttpTor::sende(std::move(anfrage), grenzen, {}, session, besitzer);
        const HttpTor::Antwort antwort = co_await senden;
        if (antwort.status > 0 && antwort.status != 200)
            log().schreibe(QStringLiteral("QA-Upload HTTP ") + QString::number(antwort.status));
    } catch (const TransportFehler& f) {
        log().schreibe(QStringLiteral("QA-Upload Fehler: ") + f.text);
    } catch (const Abbruch&) {
        // The program is ending; the sample is dropped like any unsent one.
    } catch (...) {
        log().schreibe(QStringLiteral("QA-Upload Fehler: unbekannt"));
    }
}

} // namespace

QAUpload::QAUpload(Quellen quellen, QObject* parent)
    : QObject(parent)
    , q_(std::move(quellen)) {
    if (!q_.zufall) q_.zufall = QAMultipart::zufallsZahl;
}

void QAUpload::sende(const QARecord& record, std::optional<QByteArray> audio,
                     std::optional<QByteArray> screenshot) {
    const std::optional<QString> token = q_.token ? q_.token() : std::nullopt;
    if (!token || token->isEmpty()) return;
    const QUrl basis = q_.basis ? q_.basis() : QUrl();
    if (!basis.isValid() || basis.isRelative() || basis.host().isEmpty()) return;
    const QByteArray json = record.jsonDaten();
    const QByteArray grenze = QAMultipart::waehleGrenze(
        {json, audio.value_or(QByteArray()), screenshot.value_or(QByteArray())}, q_.zufall);
    if (grenze.isEmpty()) {
        log().schreibe(QStringLiteral("QA-Upload übersprungen: keine freie Grenze"));
        return;
    }
    HttpAnfrage anfrage;
    anfrage.netz.setUrl(basis.resolved(QUrl(QStringLiteral("/collect"))));
    anfrage.methode = "POST";
    anfrage.setzeHeader("Authorization", "Bearer " + token->toUtf8());
    anfrage.setzeHeader("X-Device-Id", q_.geraeteID.toUtf8());
    anfrage.setzeHeader("Content-Type", "multipart/form-data; boundary=" + grenze);
    anfrage.koerper = QAMultipart::baue(json, audio, screenshot, grenze);
    HttpTor::Grenzen grenzen;
    grenzen.ruheMs = zeitlimitMs;
    grenzen.fristMs = q_.fristMs;
    // Only the status counts; the body is never read.
    grenzen.maxBytes = HttpTor::fehlerBytes;
    uebertrage(q_.session, std::move(anfrage), grenzen, this);
}
