#pragma once

#include "Vokami/Agent/AktionsDienste.h"
#include "Vokami/Agent/Aktionsausgang.h"
#include "VokamiCore/Agent/Bestaetigungsfrage.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class AssistentSession;
class Diktatsitzung;
class Einstellungen;

// The action road: a spoken instruction (or the prompt of a matching custom command)
// applied to the selection or focused field, by the tool-calling agent with the run's
// tool box and the assistant's conversation memory. Shows "agent.denkt" and then the
// agent's steps on the session's live display, logs every step, and says how the run
// ended; the coordinator finishes it. Never throws. Main thread.
class AktionsPipeline {
public:
    explicit AktionsPipeline(AktionsDienste dienste);

    // waechter: the owner of `assistent` and `frage`; when it is gone the run ends quietly.
    QCoro::Task<Aktionsausgang> verarbeite(QString befehl, std::shared_ptr<Diktatsitzung> sitzung,
                                           AssistentSession* assistent, Bestaetiger frage,
                                           QPointer<QObject> waechter) const;

    // The labels of the switched-off capability groups for the context line.
    static QStringList gesperrt(const Einstellungen& e, bool vollmacht);
    // The user message: context line, folder aliases, browser sentence, instruction.
    static QString nutzerNachricht(const QString& kontextZeile, const QString& aliase,
                                   const QString& browser, const QString& anweisung,
                                   const QString& kontext);

    static constexpr int rundenNormal = 5;
    static constexpr int budgetNormal = 2;
    static constexpr int rundenYolo = 40;

private:
    std::shared_ptr<const AktionsDienste> d_;
};
