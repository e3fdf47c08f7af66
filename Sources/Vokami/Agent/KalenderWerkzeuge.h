#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <memory>

class Kalender;

// The agent's tools for the user's calendar and tasks, through the Kalender port: list the
// coming appointments, add an appointment, add a reminder. Tools never throw; the adding ones
// check their arguments, then ask. Main thread; the calendar is read and written on worker
// threads.
namespace KalenderWerkzeuge {

Werkzeug termineAbfragen(std::shared_ptr<Kalender> kalender);
Werkzeug terminAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender);
Werkzeug erinnerungAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender);

} // namespace KalenderWerkzeuge
