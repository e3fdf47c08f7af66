#pragma once

#include "VokamiCore/Verarbeitung/AssistentTurn.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

// The assistant's short-term memory: the last exchanges, forgotten after a quiet period,
// turned into the messages of the next chat request. The caller passes the time in; the
// memory never reads the clock. Not synchronised: main thread only.
class AssistentSession {
public:
    // maxTurns below 0 counts as 0.
    AssistentSession(const QDateTime& jetzt, int maxTurns, double timeoutSek);
    AssistentSession(const AssistentSession&) = delete;
    AssistentSession& operator=(const AssistentSession&) = delete;

    const QList<AssistentTurn>& turns() const { return turns_; }
    const QDateTime& letzteAktivitaet() const { return letzteAktivitaet_; }
    int maxTurns() const { return maxTurns_; }
    double timeoutSek() const { return timeoutSek_; }

    // More than timeoutSek since the last recorded exchange (exactly timeoutSek is still
    // valid; a time before it never expires).
    bool istAbgelaufen(const QDateTime& jetzt) const;
    // Empties the memory when expired; clearing is no activity.
    void resetWennAbgelaufen(const QDateTime& jetzt);
    // Appends the exchange, keeps the newest maxTurns, records the activity.
    void ergaenze(const QString& frage, const QString& antwort, const QDateTime& jetzt);

    // System message, the remembered turns, the current question as a user message.
    QJsonArray nachrichten(const QString& system, const QString& aktuelleFrage) const;
    // System message and the remembered turns.
    QJsonArray verlaufNachrichten(const QString& system) const;
    // The remembered turns as user and assistant messages, oldest first.
    QJsonArray verlaufTurns() const;

private:
    QList<AssistentTurn> turns_;
    QDateTime letzteAktivitaet_;
    int maxTurns_;
    double timeoutSek_;
};
