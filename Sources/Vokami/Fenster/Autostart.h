#pragma once

#include <QString>

// Starting Vokami at login: an XDG autostart entry in
// $XDG_CONFIG_HOME/autostart/com.orvane.vokami.desktop that runs the current executable.
// Autostart counts as on while the file exists. Main thread; every outcome is logged.
namespace Autostart {

QString pfad();
bool istAktiv();

// Writes the entry (atomically, replacing an older one) for this executable. False, with
// a log line, when the executable is unknown or the file cannot be written.
bool aktiviere();
bool aktiviere(const QString& programm, const QString& datei);
// Removes the entry; a missing file is no failure.
void deaktiviere();
void deaktiviere(const QString& datei);

} // namespace Autostart
