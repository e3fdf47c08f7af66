#pragma once

#include "VokamiCore/Agent/Werkzeug.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

// What a changing tool asks the user before it acts: the question, and optionally a
// command or other verbatim text that the panel shows apart, monospaced.
struct Bestaetigungsfrage {
    QString text;
    QString block;
    // Asked even with confirmations off: the user must see it (a hidden place in home).
    bool immer = false;
    // The run that asks: once it stops (Escape, quit) the question is withdrawn and
    // answered no.
    std::stop_token abbruch;

    Bestaetigungsfrage() = default;
    Bestaetigungsfrage(QString t, QString b = {}) // NOLINT: a plain question is just text
        : text(std::move(t))
        , block(std::move(b)) {}

    // A question larger than this (question and block, UTF-8) is never shown: nobody reads
    // it through, and laying it out would stall the interface.
    static constexpr qsizetype maxBytes = 64 * 1024;
    qsizetype bytes() const;
    // The reason for the model when the question is too large to ask, else nothing.
    std::optional<QString> zuGross() const;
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
