#pragma once

#include "VokamiCore/Agent/Toolaufruf.h"
#include "VokamiCore/Agent/Werkzeugkasten.h"
#include "VokamiCore/Werkzeuge/ChatSender.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Runs one instruction through a chat model that may call tools: sends the conversation
// with the tool specifications, runs the called tools one after another, feeds their
// results back, and repeats until the model answers in text, calls a terminal tool, or
// the turns run out (then one closing request without tools). A per-tool budget stops a
// model that keeps calling the same tool. Every step is reported as one German log line.
//
// Every tool call the server sees in an assistant message gets exactly one result (a
// call written as JSON in the text is appended with a matching "tool_calls" entry), so an
// OpenAI-compatible server accepts the next turn. Errors of the sender reach the caller
// unchanged; tools never throw. Holds no state between runs; runs on the caller's task.
class Agent {
public:
    struct Ergebnis {
        QString text;  // reasoning blocks removed, trimmed
        QString kanal; // "text", or the name of the terminal tool that ended the run
        Ergebnis(const QString& roh, QString kanal);
    };
    using Protokoll = std::function<void(const QString& zeile)>;

    // maxRunden: requests that offer tools (0: none); budget below 1: no limit.
    Agent(std::shared_ptr<ChatSender> sender, Werkzeugkasten kasten, int maxRunden,
          int budgetProWerkzeug, Protokoll protokoll);

    QCoro::Task<Ergebnis> fuehreAusMitKanal(QJsonArray nachrichten) const;
    QCoro::Task<QString> fuehreAus(QJsonArray nachrichten) const;

    // The calls of one reply: its "tool_calls", else one call written as a JSON object in
    // the text ({"name", "arguments" or "parameters"}).
    static QList<Toolaufruf> toolaufrufe(const QJsonObject& antwort);
    // An object as it is, a text holding a JSON object parsed; anything else {}.
    static QJsonObject parseArgs(const QJsonValue& wert);
    // The answer inside a pseudo-call "antworte(…)" written as text.
    static std::optional<QString> bergeAntworte(const QString& text);

    static const QString schlussAnweisung;

    const Werkzeugkasten& kasten() const { return kasten_; }
    int maxRunden() const { return maxRunden_; }
    int budgetProWerkzeug() const { return budget_; }

private:
    std::shared_ptr<ChatSender> sender_;
    Werkzeugkasten kasten_;
    int maxRunden_;
    int budget_;
    Protokoll protokoll_;
};
