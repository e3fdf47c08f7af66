#pragma once

#include "VokamiCore/Agent/Werkzeugausgabe.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <functional>

// One tool the model may call: its name, the function description the model reads (the
// chat-completions function shape, whose inner "name" equals `name`) and its action.
// A tool without action is terminal: calling it ends the agent run with its "text"
// argument. An action never throws; every outcome is a Werkzeugausgabe.
struct Werkzeug {
    using Aktion = std::function<QCoro::Task<Werkzeugausgabe>(QJsonObject argumente)>;

    QString name;
    QJsonObject schema;
    Aktion ausfuehren; // empty: terminal

    bool istTerminal() const { return !ausfuehren; }
};
