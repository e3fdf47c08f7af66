#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <QString>

// The agent's tools for the user's own shortcuts: the executable files in
// $XDG_DATA_HOME/vokami/kurzbefehle, listed by name and run directly (only a listed name,
// never a path) with the input on standard input. Tools never throw; running one asks first.
// Main thread; the programs run on worker threads.
namespace KurzbefehlWerkzeuge {

Werkzeug shortcutsListe();
Werkzeug shortcutAusfuehren(Bestaetiger bestaetige);

// The folder of the user's shortcuts.
QString kurzbefehlOrdner();

} // namespace KurzbefehlWerkzeuge
