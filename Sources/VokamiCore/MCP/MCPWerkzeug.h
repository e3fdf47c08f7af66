#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <functional>

// One tool of an active server as the agent offers it to the model. `name` is unique
// among the tools handed out together and fits the providers' function-name rule;
// the call itself uses the server's own name.
struct MCPWerkzeug {
    QString name;           // exposed: prefix, "_", tool name; [A-Za-z0-9_-]{1,64}
    QString originalName;   // as the server listed it
    QString beschreibung;   // "[" server name "] " and the tool's description
    QJsonObject parameter;  // the tool's input schema, unchanged
    bool nurLesend = false; // the server marks it read-only (annotations.readOnlyHint)
    QUuid server;           // the entry of the server that offers it
    // Calls the tool on its server; never throws. Failures are texts beginning "Fehler: ".
    std::function<QCoro::Task<QString>(QJsonObject argumente)> ausfuehren;

    // {"type": "function", "function": {"name", "description", "parameters"}}, nothing more.
    QJsonObject schema() const;
};
