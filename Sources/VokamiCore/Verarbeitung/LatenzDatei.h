#pragma once

#include <QString>

class LatenzMessung;

// The latency log: one JSON line per cleaned-up dictation, never rotated.
namespace LatenzDatei {
// $XDG_STATE_HOME/vokami/vokami-latenz.jsonl
QString standardPfad();
// One append of the record's line and a line feed; the file is created 0600.
bool haengeAn(const LatenzMessung& messung, const QString& pfad = standardPfad());
} // namespace LatenzDatei
