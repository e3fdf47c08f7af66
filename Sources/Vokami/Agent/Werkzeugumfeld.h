#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"

#include <QPointer>
#include <QString>

#include <memory>

class Diktatsitzung;
class Speicher;

// What the tools of one action run hold: the run's settings suite, the instruction, the
// recording's session, the confirmation gate of the run and a guard that is gone once
// the pipeline's owner is. A tool factory receives it when the tool box is assembled.
struct Werkzeugumfeld {
    std::shared_ptr<Speicher> speicher;
    QString anweisung;
    std::shared_ptr<Diktatsitzung> sitzung;
    Bestaetiger bestaetige;
    QPointer<QObject> waechter;
};

// Makes one tool for a run.
using WerkzeugFabrik = std::function<Werkzeug(const Werkzeugumfeld&)>;
