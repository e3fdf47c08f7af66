#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The display name of the user's default web browser: the desktop entry that handles
// https addresses (asked from xdg-mime), its "Name". "" when none is set or found.
namespace StandardBrowser {

QCoro::Task<QString> name();
// The "Name" of the desktop entry `id` (e.g. "firefox-esr.desktop") in the applications
// folders below the given data folders, in order; "" when none has one.
QString nameAusEintrag(const QString& id, const QStringList& datenOrdner);
// $XDG_DATA_HOME, then $XDG_DATA_DIRS, with their defaults.
QStringList datenOrdner();

} // namespace StandardBrowser
