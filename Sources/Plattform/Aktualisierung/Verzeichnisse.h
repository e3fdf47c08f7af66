#pragma once

#include <QString>

// Small POSIX helpers over directory descriptors for the installer: nothing here follows a
// symlink it did not expect.
namespace Verzeichnisse {
// Removes `name` below `ordner` without following symlinks: a link or file is unlinked, a
// folder emptied recursively first. False when something stayed.
bool entferne(int ordner, const QString& name);
// Opens a folder below `ordner` (O_NOFOLLOW); -1 when it is no folder.
int oeffneOrdner(int ordner, const QString& name);
// A name no-one can guess, for a file about to be renamed into place.
QString zufallsName(const QString& praefix);
// errno as text.
QString fehlerText(int fehler);
} // namespace Verzeichnisse
