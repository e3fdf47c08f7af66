#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Stateless counting rules of the statistics.
namespace Statistik {

inline constexpr double tippWpm = 40.0;

// Pieces between white space of any kind; punctuation belongs to its word.
qint64 woerterZaehlen(const QString& text);
// Typing time at `wpm` minus speaking time, never below 0.
double zeitGespartSek(qint64 woerter, double sprechSek, double wpm);
// The streak after a result at `heute`, by calendar days of the local time zone.
qint64 streakNach(const std::optional<QDateTime>& letzterTag, const QDateTime& heute,
                  qint64 streak);

} // namespace Statistik
