#pragma once

#include <QDateTime>

#include <optional>

// Whether the raw-text hotkey may still replace the last inserted result. Pure.
namespace Korrektur {

inline constexpr double fensterSek = 10.0;

// True when 0 <= (jetzt - letzteEinfuegung) <= fensterSek; false without an insertion or
// for one that lies in the future.
bool darfRevert(const std::optional<QDateTime>& letzteEinfuegung, const QDateTime& jetzt,
                double fensterSek = Korrektur::fensterSek);

} // namespace Korrektur
