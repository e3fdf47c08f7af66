#pragma once

#include <QString>
#include <QStringList>

// Path rules of the agent's file tools: the home folder (read afresh on every call), "~"
// expansion, the "~" form shown in questions, and the places the tools must neither read
// nor change (the app's own folders, the autostart folder and the usual stores of keys and
// passwords). Paths are resolved as the kernel resolves them: symbolic links are followed
// component by component and a ".." steps up from where the link before it led, never
// textually. Every check compares resolved paths, so neither a link nor a ".." leads
// around them, and the path that was checked is the path the tool then works on.
namespace Dateipfade {

QString heim(); // without trailing slash
// "~" alone and a leading "~/" name the home folder; anything else stays as it is.
QString expandiere(const QString& pfad);
// The path with a leading home folder shown as "~".
QString kurz(const QString& pfad);

// The absolute path (relative ones against the current folder) with every symbolic link
// resolved, the last one included. Where a component does not exist, the rest is
// appended as it stands (a ".." there drops the name before it).
QString kanonisch(const QString& pfad);
// The same, but a last component that is a link stays the link: the entry itself, as
// renaming or removing it sees it.
QString eintrag(const QString& pfad);

// Whether a canonical path lies in the (canonical) home folder or is it.
bool imHeim(const QString& kanonischerPfad);

// The protected places, each in its resolved forms.
QStringList geschuetzteOrte();
// Whether a resolved path is a protected place or lies in one.
bool geschuetzt(const QString& aufgeloesterPfad);
// Whether changing the entry (moving it, removing it) would change a protected place: it
// is one, lies in one, or is a real folder that holds one.
bool beruehrtGeschuetztes(const QString& eintragPfad);

} // namespace Dateipfade
