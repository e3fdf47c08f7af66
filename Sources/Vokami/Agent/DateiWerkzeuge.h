#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <QUrl>

#include <functional>
#include <memory>

class Speicher;

// The agent's tools for the user's files on this desktop: search by name (XDG user folders,
// folder aliases), list, open with the default application, read text and PDF, write text
// files in the home folder only, move and rename without replacing anything, move to the
// freedesktop Trash; none of them reads or changes a protected place nor changes a login hook
// (Dateipfade). Paths are looked up by the kernel (more than 40 links are refused), the paths
// they check and show are the resolved ones, and they act relative to the folders they
// checked, held open. Tools never throw; the changing ones check their arguments, then ask.
// Main thread; file walks run on worker threads.
namespace DateiWerkzeuge {

using Oeffner = std::function<bool(const QUrl&)>;

Werkzeug imFinderOeffnen(Oeffner oeffne);
Werkzeug dateiPapierkorb(Bestaetiger bestaetige);
Werkzeug dateiSuchen(std::shared_ptr<Speicher> speicher);
Werkzeug ordnerListen();
Werkzeug dateiLesen();
Werkzeug dateiSchreiben(Bestaetiger bestaetige);
Werkzeug dateiVerschieben(Bestaetiger bestaetige);
Werkzeug dateiUmbenennen(Bestaetiger bestaetige);

} // namespace DateiWerkzeuge
