/*
 * Serves the messages and models routes from two public fields read on each request. A message
 * request without the anthropic-version header gets a 400 before an answer is built, so a client
 * that forgets it fails in tests.
 */
#include "Gegenstellen/AnthropicGegenstelle.h"

#include <QJsonArray>
#include <QJsonObject>

AnthropicGegenstelle::AnthropicGegenstelle(QObject* parent)
    : QObject(parent) {
    http_.route("POST", QStringLiteral("/v1/messages"), [this](const Anfrage& a) {
        if (a.header("anthropic-version").isEmpty())
            return Antwort::json(400, QJsonDocument(QJsonObject{{"type", "error"}}));
        const QJsonObject o{
            {"type", "message"},
            {"role", "assistant"},
            {"model", a.json().object().value(QStringLiteral("model"))},
            {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", antwort}}}},
            {"stop_reason", "end_turn"}};
        return Antwort::json(200, QJsonDocument(o));
    });
    http_.route("GET", QStringLiteral("/v1/models"), [this](const Anfrage&) {
        QJsonArray daten;
        for (const auto& m : modelle)
            daten.append(QJsonObject{{"id", m}, {"type", "model"}});
        // has_more false tells a paging client that this is the whole list.
        return Antwort::json(200, QJsonDocument(QJsonObject{{"data", daten}, {"has_more", false}}));
    });
}
