#pragma once

#include "Vokami/Agent/AktionsDienste.h"
#include "Vokami/Agent/Werkzeugumfeld.h"
#include "VokamiCore/Agent/Werkzeugkasten.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

// The tool box of one action run, assembled from the capability settings (read once), the
// front application, the configured tool servers and whether there is a context. The one
// list of every tool a run can hold, in the order offered: each row names its capability
// group; the Linux tools plug in by name through AktionsDienste::plattformWerkzeuge, the
// server tools through AktionsDienste::serverWerkzeuge. Also makes the run's confirmation
// gate: yes at once with confirmations off (but for a question marked `immer`), no once
// the owner is gone or the run has been aborted, or when the question is too large to
// show (the tool that asked then gives the model that reason as its error), else the
// question.
namespace Werkzeugausstattung {

enum class Gruppe { dateien, dateienOhneServer, kalender, shortcuts, steuern, shell };

struct Zeile {
    const char* name;
    Gruppe gruppe;
    bool fragt; // asks through the gate before it acts
};
// Rows 6 to 28 of the box: the capability groups' tools, in order.
const QList<Zeile>& plattformZeilen();

struct Ergebnis {
    Werkzeugkasten kasten;
    bool yolo = false;      // confirmations off (read once for the run)
    bool vollmacht = false; // full authority (read once for the run)
};

// frage: the raw question to the user (the confirmation panel). abbruch: the run's; once
// it stops, the gate says no and withdraws the question it is asking.
Bestaetiger gate(bool yolo, QPointer<QObject> waechter, Bestaetiger frage,
                 std::stop_token abbruch = {});

// kontext: after the context gate (empty: no "ersetze_auswahl").
QCoro::Task<Ergebnis> baue(Werkzeugumfeld umfeld, QString kontext, Bestaetiger frage,
                           std::shared_ptr<const AktionsDienste> dienste);

// The front application can give its page text (a supported browser).
bool istBrowser(const std::optional<QString>& klasse);

} // namespace Werkzeugausstattung
