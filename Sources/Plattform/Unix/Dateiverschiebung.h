#pragma once

#include <QString>

// Moving or renaming a file or folder without ever replacing what is at the destination
// (renameat2 with RENAME_NOREPLACE), between entries named relative to open folders, so
// nothing swapped in meanwhile redirects it. Across file systems a plain file is copied
// and the source removed, a link is recreated; a folder is refused there.
namespace Dateiverschiebung {
// "" on success, else a description of the failure.
QString verschiebe(int quellOrdner, const QString& quelle, int zielOrdner, const QString& ziel);
} // namespace Dateiverschiebung
