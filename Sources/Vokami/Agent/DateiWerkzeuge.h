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
// freedesktop Trash. Every path and name argument passes the path gate (Pfadtor) first, and
// the tools act only on the checked entries it hands out, through the descriptors it
// checked: none of them reads, lists, searches or opens a protected place nor changes a
// login hook, and a hidden entry of the home folder is read or changed only after a
// question that shows its path, whatever the confirmation setting. The paths they show are
// the resolved ones. Tools never throw; the changing ones check their arguments, then ask.
// Main thread; lookups and file walks run on worker threads.
namespace DateiWerkzeuge {

using Oeffner = std::function<bool(const QUrl&)>;

Werkzeug imFinderOeffnen(Oeffner oeffne, Bestaetiger bestaetige);
Werkzeug dateiPapierkorb(Bestaetiger bestaetige);
Werkzeug dateiSuchen(std::shared_ptr<Speicher> speicher, Bestaetiger bestaetige);
Werkzeug ordnerListen(Bestaetiger bestaetige);
Werkzeug dateiLesen(Bestaetiger bestaetige);
Werkzeug dateiSchreiben(Bestaetiger bestaetige);
Werkzeug dateiVerschieben(Bestaetiger bestaetige);
Werkzeug dateiUmbenennen(Bestaetiger bestaetige);

} // namespace DateiWerkzeuge
