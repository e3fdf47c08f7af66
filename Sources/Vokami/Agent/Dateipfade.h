#pragma once

#include <QString>
#include <QStringList>

// Path rules of the agent's file tools: the home folder (read afresh on every call), "~"
// expansion, the "~" form shown in questions, and the places the tools must not touch:
// the protected places (the app's own folders and the usual stores of keys and passwords)
// are neither read nor changed; the login and session hooks the desktop runs (shell start
// files, autostart, user services, environment, application entries, ~/.local/bin) are
// never changed. Paths are resolved by the kernel (Kernpfad): the checks compare what the
// kernel reaches, and the tools act on the folders they checked, held open.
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

// The places that are neither read nor changed, and the hooks that are only never
// changed, each in its resolved forms.
QStringList geschuetzteOrte();
QStringList startOrte();
// The place a resolved path is or lies in, "" when none: for reading (the protected
// places), for changing (the hooks as well).
QString leseSperre(const QString& aufgeloesterPfad);
QString aenderSperre(const QString& aufgeloesterPfad);
// The place that changing the entry (moving, removing it) would change, "" when none: it
// is one, lies in one, or is a real folder (no link) that holds one.
QString beruehrt(const QString& eintragPfad, bool verweis);

} // namespace Dateipfade
