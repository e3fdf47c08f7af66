#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own sound settings, started as a program with fixed arguments: GNOME's
// control centre, KDE's system settings or pavucontrol, the first that is installed.
namespace Toneinstellungen {

struct Aufruf {
    QString programm; // full path, found in PATH
    QStringList argumente;
};

std::optional<Aufruf> finde();
// Starts it detached; false when none is installed or it did not start.
bool oeffne();

} // namespace Toneinstellungen
