#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <QUrl>

#include <functional>
#include <memory>

class Schutzindex;
class Speicher;

// The agent's tools for the user's files on this desktop: search by name (XDG user folders,
// folder aliases), list, open with the default application, read text and PDF, write text
// files in the home folder only, move and rename without replacing anything, move to the
// freedesktop Trash. Every path and name argument passes the path gate (Pfadtor) first, and
// the tools act only on the checked entries it hands out, through the descriptors it
// checked: none of them reads, lists, searches or opens a protected place nor changes a
// login hook, and a hidden entry of the home folder is read or changed only after a
// question that shows its path, whatever the confirmation setting. An entry the gate cannot
// tell from a protected file is left out of listings and searches with a note. The paths
// they show are the resolved ones. Tools never throw; the changing ones check their arguments, then
// ask. Main thread; lookups and file walks run on worker threads.
namespace DateiWerkzeuge {

using Oeffner = std::function<bool(const QUrl&)>;

// `index`: what the protected places hold, shared by every tool of the program; without it
// each call walks the places itself when it meets a file with other names.
Werkzeug imFinderOeffnen(Oeffner oeffne, Bestaetiger bestaetige,
                         std::shared_ptr<Schutzindex> index = {});
Werkzeug dateiPapierkorb(Bestaetiger bestaetige, std::shared_ptr<Schutzindex> index = {});
Werkzeug dateiSuchen(std::shared_ptr<Speicher> speicher, Bestaetiger bestaetige,
                     std::shared_ptr<Schutzindex> index = {});
Werkzeug ordnerListen(Bestaetiger bestaetige, std::shared_ptr<Schutzindex> index = {});
Werkzeug dateiLesen(Bestaetiger bestaetige, std::shared_ptr<Schutzindex> index = {});
Werkzeug dateiSchreiben(Bestaetiger bestaetige, std::shared_ptr<Schutzindex> index = {});
Werkzeug dateiVerschieben(Bestaetiger bestaetige, std::shared_ptr<Schutzindex> index = {});
Werkzeug dateiUmbenennen(Bestaetiger bestaetige, std::shared_ptr<Schutzindex> index = {});

} // namespace DateiWerkzeuge
