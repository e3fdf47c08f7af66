#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <QUrl>

#include <functional>
#include <memory>

class Kalender;
class Speicher;

// The agent's tools for the user's files, calendar, tasks and own shortcuts on this
// desktop. Files: search by name (XDG user folders, folder aliases), list, open with the
// default application, read text and PDF, write text files in the home folder only, move
// and rename without replacing anything, move to the freedesktop Trash; none of them reads
// or changes a protected place nor changes a login hook (Dateipfade). Paths are looked up
// by the kernel (more than 40 links are refused), the paths they check and show are the
// resolved ones, and they act relative to the folders they checked, held open. Calendar and tasks
// through the Kalender port. Shortcuts are the executable files in
// $XDG_DATA_HOME/vokami/kurzbefehle, run directly with the input on standard input. Tools never
// throw; the changing ones check their arguments, then ask. Main thread; file walks and programs
// run on worker threads.
namespace MacWerkzeuge {

using Oeffner = std::function<bool(const QUrl&)>;

Werkzeug imFinderOeffnen(Oeffner oeffne);
Werkzeug dateiPapierkorb(Bestaetiger bestaetige);
Werkzeug dateiSuchen(std::shared_ptr<Speicher> speicher);
Werkzeug ordnerListen();
Werkzeug dateiLesen();
Werkzeug dateiSchreiben(Bestaetiger bestaetige);
Werkzeug dateiVerschieben(Bestaetiger bestaetige);
Werkzeug dateiUmbenennen(Bestaetiger bestaetige);

Werkzeug termineAbfragen(std::shared_ptr<Kalender> kalender);
Werkzeug terminAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender);
Werkzeug erinnerungAnlegen(Bestaetiger bestaetige, std::shared_ptr<Kalender> kalender);
Werkzeug shortcutsListe();
Werkzeug shortcutAusfuehren(Bestaetiger bestaetige);

// The folder of the user's shortcuts.
QString kurzbefehlOrdner();

} // namespace MacWerkzeuge
