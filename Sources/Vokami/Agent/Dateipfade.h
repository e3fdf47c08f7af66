#pragma once

#include <QString>

// Path rules of the agent's file tools: the home folder (read afresh on every call), "~"
// expansion, the "~" form shown in questions, and the places the tools must not read
// (the app's own settings and the usual stores of keys and passwords). Checks compare
// canonical paths, so a symbolic link never leads around them.
namespace Dateipfade {

QString heim(); // without trailing slash
// "~" alone and a leading "~/" name the home folder; anything else stays as it is.
QString expandiere(const QString& pfad);
// The path with a leading home folder shown as "~".
QString kurz(const QString& pfad);
// The absolute path with every symbolic link resolved; for a path that does not exist
// yet, its nearest existing folder resolved and the rest appended.
QString kanonisch(const QString& pfad);
// Whether a canonical path lies in the (canonical) home folder or is it.
bool imHeim(const QString& kanonischerPfad);
// Whether a canonical path lies in a protected place.
bool geschuetzt(const QString& kanonischerPfad);

} // namespace Dateipfade
