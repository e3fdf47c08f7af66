/*
 * Asks a provider for its model list in one request and reduces the answer to a sorted list of
 * ids. Address, transport, status and JSON shape are tested in that order, and the first test to
 * fail ends the coroutine with an empty list. A caller therefore can't tell a failure from a
 * provider that lists nothing.
 */
#include "VokamiCore/Dienste/OpenRouterModelle.h"

#include "VokamiCore/Netz/Adressen.h"
#include "VokamiCore/Netz/HttpTor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace OpenRouterModelle {

QCoro::Task<QStringList> lade(QString baseURL, QString key, bool anthropic, int zeitlimitMs,
                              QNetworkAccessManager* session) {
    // Bases ending in "/v1" and in "/v1/" both give "/v1/models", without a doubled slash.
    const auto adresse =
        Adressen::parse(baseURL + (baseURL.endsWith(QLatin1Char('/')) ? QStringLiteral("models")
                                                                      : QStringLiteral("/models")));
    if (!adresse) co_return {};
    HttpAnfrage anfrage;
    anfrage.netz.setUrl(*adresse);
    // An empty key sends no credential header at all; the version header goes out either way.
    if (anthropic) {
        if (!key.isEmpty()) anfrage.setzeHeader("x-api-key", key.toUtf8());
        anfrage.setzeHeader("anthropic-version", "2023-06-01");
    } else if (!key.isEmpty()) {
        anfrage.setzeHeader("Authorization", "Bearer " + key.toUtf8());
    }
    HttpTor::Grenzen g;
    g.fristMs = zeitlimitMs;
    HttpTor::Antwort antwort;
    try {
        antwort = co_await HttpTor::sende(std::move(anfrage), g, {}, session);
    } catch (...) {
        co_return {}; // no answer, or the program is ending
    }
    // Stricter than "any 2xx": a 204 or a body that is not whole yields nothing.
    if (antwort.status != 200 || !antwort.ganz()) co_return {};
    const QByteArray& koerper = antwort.koerper;
    const QJsonDocument dokument = QJsonDocument::fromJson(koerper);
    if (!dokument.isObject()) co_return {};
    const QJsonValue daten = dokument.object().value(QStringLiteral("data"));
    if (!daten.isArray()) co_return {};
    QStringList ids;
    for (const QJsonValue& element : daten.toArray()) {
        // One element that is no object voids the whole list, whereas an object without a string
        // id is merely skipped.
        if (!element.isObject()) co_return {};
        const QJsonValue id = element.toObject().value(QStringLiteral("id"));
        if (id.isString()) ids.append(id.toString());
    }
    // Code-point order: upper-case letters before lower-case ones.
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
        return a.normalized(QString::NormalizationForm_C).toUcs4() <
               b.normalized(QString::NormalizationForm_C).toUcs4();
    });
    co_return ids;
}

} // namespace OpenRouterModelle
