/*
 * Keeps a bounded list of exchanges and renders it as role/content messages. Neither recording nor
 * rendering checks the age, so the timeout takes effect only when resetWennAbgelaufen() is called
 * before a request is built. The renderers build on each other, from the turns to the system
 * message to the current question, which is not remembered until ergaenze() gets it with its
 * answer.
 */
#include "VokamiCore/Verarbeitung/AssistentSession.h"

#include <QJsonObject>

#include <algorithm>

namespace {
QJsonObject nachricht(const char* rolle, const QString& inhalt) {
    return QJsonObject{{QStringLiteral("role"), QLatin1String(rolle)},
                       {QStringLiteral("content"), inhalt}};
}
} // namespace

AssistentSession::AssistentSession(const QDateTime& jetzt, int maxTurns, double timeoutSek)
    : letzteAktivitaet_(jetzt)
    , maxTurns_(std::max(0, maxTurns))
    , timeoutSek_(timeoutSek) {}

bool AssistentSession::istAbgelaufen(const QDateTime& jetzt) const {
    const double vergangen = static_cast<double>(letzteAktivitaet_.msecsTo(jetzt)) / 1000.0;
    return vergangen > timeoutSek_;
}

void AssistentSession::resetWennAbgelaufen(const QDateTime& jetzt) {
    if (istAbgelaufen(jetzt)) turns_.clear();
}

void AssistentSession::ergaenze(const QString& frage, const QString& antwort,
                                const QDateTime& jetzt) {
    turns_.append({frage, antwort});
    // With a limit of 3, the fourth exchange drops one from the front. With 0, the exchange just
    // appended goes again, yet its time still counts as activity.
    if (turns_.size() > maxTurns_) turns_.remove(0, turns_.size() - maxTurns_);
    letzteAktivitaet_ = jetzt;
}

QJsonArray AssistentSession::nachrichten(const QString& system,
                                         const QString& aktuelleFrage) const {
    QJsonArray liste = verlaufNachrichten(system);
    liste.append(nachricht("user", aktuelleFrage));
    return liste;
}

QJsonArray AssistentSession::verlaufNachrichten(const QString& system) const {
    QJsonArray liste{nachricht("system", system)};
    for (const auto& n : verlaufTurns())
        liste.append(n);
    return liste;
}

QJsonArray AssistentSession::verlaufTurns() const {
    QJsonArray liste;
    for (const AssistentTurn& t : turns_) {
        liste.append(nachricht("user", t.frage));
        liste.append(nachricht("assistant", t.antwort));
    }
    return liste;
}
