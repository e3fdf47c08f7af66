/*
 * Turns ISO-like text into a date and time, trying the form with an offset first, then local
 * forms, then a bare day; nothing comes back when none fits.
 */
#include "VokamiCore/Agent/IsoDatum.h"

#include <QRegularExpression>

namespace IsoDatum {

std::optional<QDateTime> lies(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression mitVersatz(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (mitVersatz.match(t).hasMatch()) {
        const QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        // The pattern checks only the shape: month 13 passes it, fails here, and the local pattern
        // then refuses the offset.
        if (d.isValid()) return d;
    }
    static const QRegularExpression lokal(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?$"));
    if (!lokal.match(t).hasMatch()) return std::nullopt;
    // A blank in place of "T" only with hours and minutes.
    const char* formen[] = {"yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd'T'HH:mm", "yyyy-MM-dd HH:mm"};
    for (const char* form : formen) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(form));
        if (d.isValid()) return d;
    }
    // A bare day becomes its first moment in local time.
    const QDate tag = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (tag.isValid()) return tag.startOfDay();
    return std::nullopt;
}

} // namespace IsoDatum
