/*
 * Answers chat completions and model lists in the OpenAI JSON shape from public fields read at
 * request time. One handler serves both forms of completion: the body's stream flag picks
 * server-sent events built from chatTeile, otherwise a single object holds chatAntwort. The routes
 * hang below basisPfad_, which a derived peer chooses through the constructor.
 */
#include "Gegenstellen/ChatGegenstelle.h"

#include <QJsonArray>

ChatGegenstelle::ChatGegenstelle(const QString& basisPfad, QObject* parent)
    : QObject(parent)
    , basisPfad_(basisPfad) {
    http_.route("POST", pfad(QStringLiteral("chat/completions")), [this](const Anfrage& a) {
        const QJsonObject koerper = a.json().object();
        if (koerper.value(QStringLiteral("stream")).toBool()) {
            QStringList nutzlasten;
            // With the default parts this gives two chunks, "Hallo" and " Welt.", before the
            // closing one.
            for (const auto& t : chatTeile)
                nutzlasten.append(deltaNutzlast(t));
            // The closing chunk has an empty delta; its finish_reason tells the client that the
            // text is complete.
            QJsonObject ende{{"choices", QJsonArray{QJsonObject{{"index", 0},
                                                                {"delta", QJsonObject{}},
                                                                {"finish_reason", "stop"}}}}};
            nutzlasten.append(
                QString::fromUtf8(QJsonDocument(ende).toJson(QJsonDocument::Compact)));
            return Antwort::sse(nutzlasten, true, teilAbstandMs);
        }
        // The requested model name is echoed; a body without one gives an empty string.
        return Antwort::json(
            200, QJsonDocument(antwortObjekt(chatAntwort,
                                             koerper.value(QStringLiteral("model")).toString())));
    });
    http_.route("GET", pfad(QStringLiteral("models")), [this](const Anfrage&) {
        QJsonArray daten;
        for (const auto& m : modelle)
            daten.append(QJsonObject{{"id", m}, {"object", "model"}});
        return Antwort::json(200, QJsonDocument(QJsonObject{{"object", "list"}, {"data", daten}}));
    });
}

QString ChatGegenstelle::deltaNutzlast(const QString& inhalt) {
    const QJsonObject o{
        {"object", "chat.completion.chunk"},
        {"choices",
         QJsonArray{QJsonObject{{"index", 0}, {"delta", QJsonObject{{"content", inhalt}}}}}}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject ChatGegenstelle::antwortObjekt(const QString& inhalt, const QString& modell) {
    return QJsonObject{
        {"object", "chat.completion"},
        {"model", modell},
        {"choices", QJsonArray{QJsonObject{
                        {"index", 0},
                        {"message", QJsonObject{{"role", "assistant"}, {"content", inhalt}}},
                        {"finish_reason", "stop"}}}}};
}

// Missing fields or an empty list lead to an empty string, since Qt's JSON getters return
// undefined values instead of failing. Content given as a list of parts also reads as empty.
QString ChatGegenstelle::letzteNachricht(const Anfrage& anfrage) {
    return anfrage.json()
        .object()
        .value(QStringLiteral("messages"))
        .toArray()
        .last()
        .toObject()
        .value(QStringLiteral("content"))
        .toString();
}
