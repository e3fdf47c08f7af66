#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

#include <sys/types.h>

// Writing files so that a failure is seen and never damages what was there: every write,
// the sync and the close are checked. Each function returns an empty text on success,
// else the reason ("schreiben: No space left on device"). Thread-safe.
namespace SichereDatei {
// The reason ersetze() gives for a file its owner made read-only.
inline constexpr const char* schreibgeschuetzt = "schreibgeschützt";
// The steps a reason can name, as "<step>: <system message>", for translating the step.
struct Schritt {
    const char* name; // as the reason has it
    const char* id;   // for a translation key
};
inline constexpr Schritt schritte[] = {{"anlegen", "anlegen"},        {"Rechte", "rechte"},
                                       {"schreiben", "schreiben"},    {"sync", "sync"},
                                       {"schließen", "schliessen"},   {"umbenennen", "umbenennen"},
                                       {"Ordner sync", "ordnerSync"}, {"öffnen", "oeffnen"}};
// The reason ersetze() gives when `abbruch` stopped it.
inline constexpr const char* abgebrochen = "abgebrochen";
// Replaces the file with `inhalt` atomically: a copy "<name>.XXXXXX" beside it (mode
// `modus`), synced, renamed over the file, the folder synced. On failure the old file is
// unchanged and the copy removed. A symlink is followed to its final target. A file without
// its owner's write right is left alone (the reason is `schreibgeschuetzt`). `abbruch`, when
// given, is looked at between pieces of the write: once set, the write stops as a failure
// (the reason is `abgebrochen`), so a huge file need not be waited for.
QString ersetze(const QString& pfad, const QByteArray& inhalt, mode_t modus = 0600,
                const std::atomic<bool>* abbruch = nullptr);
// Whether ersetze() could start here, tried without touching the file: for work that takes
// long and should fail before it begins. Empty when the copy beside the file can be made.
QString pruefeErsetzbar(const QString& pfad);
// Makes a new file with `inhalt` (never one that exists: "anlegen: File exists"), synced;
// on failure nothing of it is left.
QString legeNeuAn(const QString& pfad, const QByteArray& inhalt, mode_t modus = 0600);
// Appends one whole line (O_APPEND, created with `modus`); a line cut short by a full disk
// is taken back, so the file never holds half a line.
QString haengeAn(const QString& pfad, const QByteArray& zeile, mode_t modus = 0600);
// True for "<ziel>.XXXXXX", the name of a copy ersetze() (or QSaveFile) makes for `ziel`.
bool istKopieVon(const QString& name, const QString& ziel);
} // namespace SichereDatei
