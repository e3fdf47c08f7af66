#pragma once

#include "Plattform/Unix/GepruefterOrt.h"

#include <QString>

// Moving or renaming a file or folder without ever replacing what is at the destination
// (renameat2 with RENAME_NOREPLACE), between entries named relative to open folders, so
// nothing swapped in meanwhile redirects it. Across file systems a plain file is copied
// and the source removed, a link is recreated; a folder is refused there. Only entries the
// path gate checked are moved.
namespace Dateiverschiebung {
// "" on success, else a description of the failure.
QString verschiebe(const GepruefterOrt& quelle, const GepruefterOrt& ziel);
} // namespace Dateiverschiebung
