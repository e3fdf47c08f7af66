#pragma once

#include <QString>
#include <QStringList>

// Path rules of the agent's file tools: the home folder (read afresh on every call), "~"
// expansion, the "~" form shown in questions, and the places the tools must not touch:
// the protected places (the app's own folders and the usual stores of keys and passwords)
// are neither read nor changed; the login and session hooks the desktop runs (shell start
// files, autostart, user services, environment, application entries, ~/.local/bin) are
// never changed. The path gate (Pfadtor) recognises them by what they are.
namespace Dateipfade {

QString heim(); // without trailing slash
// "~" alone and a leading "~/" name the home folder; anything else stays as it is.
QString expandiere(const QString& pfad);
// The path with a leading home folder shown as "~".
QString kurz(const QString& pfad);

// The path as the kernel resolves it, every link followed (the last one too); folders
// that do not exist yet are appended as written. For places that need not exist.
QString kanonisch(const QString& pfad);
// The same, but a last component that is a link stays the link.
QString eintrag(const QString& pfad);

// Whether a resolved path lies in the (resolved) home folder or is it.
bool imHeim(const QString& kanonischerPfad);

// The places the tools never read nor change (the app's own folders and the usual stores
// of keys, tokens and passwords) and the login and session hooks they never change, as
// named (not resolved). A path ending in "*" stands for every name in its folder that
// begins so. The snap homes that exist have their own (see snapHeime).
QStringList schutzOrte();
QStringList hakenOrte();
// The homes snap applications keep of their own and that exist: ~/snap/<app>/<revision>
// and ~/snap/<app>/current (a link to one), as named. They get the rules of the home
// folder: protected places, hooks, hidden entries asked.
QStringList snapHeime();
// A dot-file directly in a home folder that a shell, the X session or PAM reads.
bool startName(const QString& name);

} // namespace Dateipfade
