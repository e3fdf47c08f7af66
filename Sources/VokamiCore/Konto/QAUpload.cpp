#include "VokamiCore/Konto/QAUpload.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Konto/HttpAntwort.h"
#include "VokamiCore/Konto/QAMultipart.h"

#include <QNetworkRequest>

namespace {

QCoro::Task<> uebertrage(QNetworkAccessManager* session, QNetworkRequest anfrage,
                         QByteArray koerper, QObject* besitzer) {
    try {
        auto senden =
            HttpAntwort::sende(session, std::move(anfrage), "POST", std::move(koerper), besitzer);
        const HttpAntwort antwort = co_await senden;
        if (antwort.istHttp() && antwort.status != 200)
            log().schreibe(QStringLiteral("QA-Upload HTTP ") + QString::number(antwort.status));
    } catch (const TransportFehler& f) {
        log().schreibe(QStringLiteral("QA-Upload Fehler: ") + f.text);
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
    QNetworkRequest anfrage(basis.resolved(QUrl(QStringLiteral("/collect"))));
    anfrage.setTransferTimeout(zeitlimitMs);
    anfrage.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    anfrage.setRawHeader("X-Device-Id", q_.geraeteID.toUtf8());
    anfrage.setRawHeader("Content-Type", "multipart/form-data; boundary=" + grenze);
    uebertrage(q_.session, std::move(anfrage), QAMultipart::baue(json, audio, screenshot, grenze),
               this);
}
