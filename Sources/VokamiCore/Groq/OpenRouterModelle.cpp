/*
 * Fetches the list of model ids from a service and returns it sorted. Nearly every failure, from
 * an unreadable address to a malformed body, gives an empty list instead of an exception, so a
 * caller can't tell it from a service without models. There is no repetition and no stop token;
 * the time limit ends a hanging request.
 */
#include "VokamiCore/Groq/OpenRouterModelle.h"

#include "VokamiCore/Groq/Adressen.h"
#include "VokamiCore/Groq/AntwortWaechter.h"
#include "VokamiCore/Groq/GroqVerbindung.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <memory>

namespace OpenRouterModelle {

QCoro::Task<QStringList> lade(QString baseURL, QString key, bool anthropic, int zeitlimitMs,
                              QNetworkAccessManager* session) {
    const auto adresse =
        Adressen::parse(baseURL + (baseURL.endsWith(QLatin1Char('/')) ? QStringLiteral("models")
                                                                      : QStringLiteral("/models")));
    if (!adresse) co_return {};
    QNetworkRequest anfrage(*adresse);
    if (anthropic) {
        if (!key.isEmpty()) anfrage.setRawHeader("x-api-key", key.toUtf8());
        anfrage.setRawHeader("anthropic-version", "2023-06-01");
    } else if (!key.isEmpty()) {
        anfrage.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    }
    anfrage.setTransferTimeout(zeitlimitMs);

    if (!session) session = GroqVerbindung::geteilteSession();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        session->get(anfrage), [](QNetworkReply* r) { r->deleteLater(); });
    // Owned by the reply, so it must not be deleted here, and it stays valid as long as the holder
    // above.
    auto* waechter = new AntwortWaechter(reply.get(), zeitlimitMs, GroqVerbindung::maxAntwortBytes,
                                         AntwortWaechter::Koerper::sammeln);
    co_await reply.get();
    const QByteArray koerper = waechter->nimmKoerper();
    // A missed deadline needs no check of its own, as the abort leaves an error in the reply.
    if (reply->error() != QNetworkReply::NoError || waechter->zuGross()) co_return {};
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() != 200) co_return {};
    const QJsonDocument dokument = QJsonDocument::fromJson(koerper);
    if (!dokument.isObject()) co_return {};
    const QJsonValue daten = dokument.object().value(QStringLiteral("data"));
    if (!daten.isArray()) co_return {};
    QStringList ids;
    for (const QJsonValue& element : daten.toArray()) {
        // An element that isn't an object voids the whole list, while an object without a string
        // id is just skipped.
        if (!element.isObject()) co_return {};
        const QJsonValue id = element.toObject().value(QStringLiteral("id"));
        if (id.isString()) ids.append(id.toString());
    }
    // Code-point order: upper-case letters before lower-case ones.
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
        // QString compares UTF-16 units, where U+10000 (stored as D800 DC00) would sort before
        // U+FF00; UCS-4 gives the true order. NFC makes composed and decomposed spellings compare
        // equal.
        return a.normalized(QString::NormalizationForm_C).toUcs4() <
               b.normalized(QString::NormalizationForm_C).toUcs4();
    });
    co_return ids;
}

} // namespace OpenRouterModelle
