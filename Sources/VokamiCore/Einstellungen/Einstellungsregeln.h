#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The rules some settings keys carry beyond plain reading and writing (Einstellungsschluessel
// names them at their keys).
namespace Einstellungsregeln {

// Legacy writing-style names to current raw values; anything else unchanged.
QString migriereStil(const QString& stil);
// A HUDStil raw value as it is, anything else as "energie".
QString bekannterHudStil(const QString& stil);
// The system's interface language code.
QString systemSprache();
// Trimmed; nullopt (remove the key) for a blank text.
std::optional<QString> serverPrompt(const QString& text);
// Clamped to 0...1500 ms.
std::optional<qint64> begrenzeVerzoegerung(const qint64& ms);

} // namespace Einstellungsregeln
