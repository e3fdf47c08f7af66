#pragma once

#include <QString>

// Moving or renaming a file or folder without ever replacing what is at the destination
// (renameat2 with RENAME_NOREPLACE). Across file systems a plain file is copied and the
// source removed; a folder is refused there.
namespace Dateiverschiebung {
// "" on success, else a description of the failure.
QString verschiebe(const QString& quelle, const QString& ziel);
} // namespace Dateiverschiebung
