#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The stable, anonymous identifier of this installation ("X-Device-Id"): HMAC-SHA-256 of
// the machine id under a fixed application key, so the machine id itself never leaves
// the machine and other programs' ids derived from it cannot be linked to ours.
namespace Geraet {

// 64 lower-case hex digits; computed on first use (from any thread) and kept.
const QString& id();

// The identifier for a machine id; a missing one counts as the text "unbekannt".
QString berechne(const std::optional<QByteArray>& maschinenID);

// The first non-empty machine id among the files, without its line end.
std::optional<QByteArray> leseMaschinenID(const QStringList& pfade);

} // namespace Geraet
