#pragma once

#include "Gegenstellen/HttpGegenstelle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// The model's turns as a loopback chat provider serves them to the agent.

// A turn that calls one tool with these arguments.
inline QJsonObject werkzeugRuf(const QString& id, const QString& name,
                               const QJsonObject& argumente) {
    return QJsonObject{
        {"role", "assistant"},
        {"content", QJsonValue::Null},
        {"tool_calls",
         QJsonArray{QJsonObject{
             {"id", id},
             {"type", "function"},
             {"function",
              QJsonObject{{"name", name},
                          {"arguments", QString::fromUtf8(QJsonDocument(argumente).toJson(
                                            QJsonDocument::Compact))}}}}}}};
}

// The answer to a chat request: the next queued turn, taken off the queue; once the queue
// is empty the model says "Fertig.".
inline Antwort naechsterZug(QList<QJsonObject>& zuege) {
    const QJsonObject n = zuege.isEmpty()
                              ? QJsonObject{{"role", "assistant"}, {"content", "Fertig."}}
                              : zuege.takeFirst();
    return Antwort::json(
        200, QJsonDocument(
                 QJsonObject{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", n}}}}}));
}
