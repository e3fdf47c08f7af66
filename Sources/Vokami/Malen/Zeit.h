#pragma once

#include <QDateTime>

// The animation clock of the overlays: seconds since 2001-01-01 00:00:00 UTC, as the
// periodic motions are specified against it.
namespace Zeit {

inline double sekunden(const QDateTime& zeitpunkt) {
    constexpr qint64 bezugMs = 978307200000; // 2001-01-01T00:00:00Z in ms since 1970
    return double(zeitpunkt.toMSecsSinceEpoch() - bezugMs) / 1000.0;
}

inline double jetzt() {
    return sekunden(QDateTime::currentDateTimeUtc());
}

} // namespace Zeit
