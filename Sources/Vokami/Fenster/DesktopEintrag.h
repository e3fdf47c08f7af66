#pragma once

#include <QString>
#include <QStringList>

// Text of a desktop entry (the XDG Desktop Entry format) for starting one program: its
// Exec line quotes every argument by the format's rules, so a path with blanks, quotes,
// "%" or backslashes reaches the program unchanged and never passes through a shell.
namespace DesktopEintrag {

// One argument as it stands in an Exec value: quoted where it holds a reserved
// character, "%" doubled, then escaped as a string value.
QString execArgument(const QString& argument);

// The whole entry: [Desktop Entry] with type, name and Exec, enabled for autostart.
QString autostart(const QString& name, const QStringList& argumente);

} // namespace DesktopEintrag
