#pragma once

#include "VokamiCore/Agent/Werkzeug.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// What a changing tool asks the user before it acts: the question, and optionally a
// command or other verbatim text that the panel shows apart, monospaced.
struct Bestaetigungsfrage {
    QString text;
    QString block;

    Bestaetigungsfrage() = default;
    Bestaetigungsfrage(QString t, QString b = {}) // NOLINT: a plain question is just text
        : text(std::move(t))
        , block(std::move(b)) {}
};

// The confirmation gate of one run: true when the tool may act. Never throws.
using Bestaetiger = std::function<QCoro::Task<bool>(Bestaetigungsfrage)>;

// The answer a changing tool gives the model when the user said no.
inline const QString abgelehntText = QStringLiteral("Vom Nutzer abgebrochen.");

// Wraps a tool so that it asks first: `frage` builds the question from the arguments;
// a refusal answers `abgelehntText` without running the action. For tools that bring no
// question of their own (server tools).
Werkzeug mitBestaetigung(Werkzeug werkzeug,
                         std::function<Bestaetigungsfrage(const QJsonObject&)> frage,
                         Bestaetiger bestaetige);
