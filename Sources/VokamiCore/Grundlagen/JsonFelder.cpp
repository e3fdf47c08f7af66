#include "VokamiCore/Grundlagen/JsonFelder.h"

#include <QTimeZone>

#include <cmath>

namespace JsonFelder {

namespace {
const QDateTime& referenz() {
    static const QDateTime r(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return r;
}
} // namespace

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuid(const QJsonValue& wert) {
    if (!wert.isString()) return std::nullopt;
    const QString s = wert.toString();
    // Exactly the 36-character hyphenated form; braces or other forms are not ours.
    if (s.size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(s);
    // fromString() gives the null UUID for malformed text too, so a null result counts only when
    // the text really spells it.
    if (id.isNull() && s != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

double sekundenSeit2001(const QDateTime& zeit) {
    return static_cast<double>(referenz().msecsTo(zeit)) / 1000.0;
}

QDateTime datumAusSekundenSeit2001(double sekunden) {
    // Rounded, not truncated: 1.005 * 1000.0 comes out just below 1005, and a plain cast would
    // lose that millisecond.
    return referenz().addMSecs(static_cast<qint64>(std::llround(sekunden * 1000.0)));
}

std::optional<QString> text(const QJsonObject& o, const QString& feld) {
    const QJsonValue v = o.value(feld);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

std::optional<bool> wahrheit(const QJsonObject& o, const QString& feld) {
    const QJsonValue v = o.value(feld);
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

std::optional<double> zahl(const QJsonObject& o, const QString& feld) {
    const QJsonValue v = o.value(feld);
    if (!v.isDouble()) return std::nullopt;
    return v.toDouble();
}

std::optional<qint64> ganzzahl(const QJsonObject& o, const QString& feld) {
    const QJsonValue v = o.value(feld);
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // The bound is 2^53, up to which a double holds every whole number exactly. 3.0 gives 3; 3.5
    // and 1e16 give nullopt.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.007199254740992e15)
        return std::nullopt;
    return static_cast<qint64>(d);
}

} // namespace JsonFelder
