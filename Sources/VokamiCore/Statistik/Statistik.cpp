#include "VokamiCore/Statistik/Statistik.h"

#include <algorithm>

namespace Statistik {

qint64 woerterZaehlen(const QString& text) {
    qint64 anzahl = 0;
    bool imWort = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            imWort = false;
        } else if (!imWort) {
            imWort = true;
            ++anzahl;
        }
    }
    return anzahl;
}

double zeitGespartSek(qint64 woerter, double sprechSek, double wpm) {
    if (woerter < 1 || !(wpm > 0)) return 0;
    return std::max(0.0, static_cast<double>(woerter) * 60.0 / wpm - sprechSek);
}

qint64 streakNach(const std::optional<QDateTime>& letzterTag, const QDateTime& heute,
                  qint64 streak) {
    if (!letzterTag) return 1;
    // Whole calendar days between the local dates, not 24-hour spans: a day with a
    // daylight-saving change still counts as one day.
    const qint64 tage = letzterTag->toLocalTime().date().daysTo(heute.toLocalTime().date());
    if (tage == 0) return std::max<qint64>(streak, 1);
    if (tage == 1) return streak + 1;
    return 1;
}

} // namespace Statistik
