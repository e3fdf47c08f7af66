#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Writing files so that a failure is seen and never damages what was there: every write,
// the sync and the close are checked. Each function returns an empty text on success,
// else the reason ("schreiben: No space left on device"). Thread-safe.
namespace SichereDatei {
// Replaces the file with `inhalt` atomically: a copy "<name>.XXXXXX" beside it (mode
// `modus`), synced, renamed over the file, the folder synced. On failure the old file is
// unchanged and the copy removed. A symlink is followed to its final target.
QString ersetze(const QString& pfad, const QByteArray& inhalt, mode_t modus = 0600);
// Appends one whole line (O_APPEND, created with `modus`); a line cut short by a full disk
// is taken back, so the file never holds half a line.
QString haengeAn(const QString& pfad, const QByteArray& zeile, mode_t modus = 0600);
// True for "<ziel>.XXXXXX", the name of a copy ersetze() (or QSaveFile) makes for `ziel`.
bool istKopieVon(const QString& name, const QString& ziel);
} // namespace SichereDatei
