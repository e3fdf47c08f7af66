#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// The stored JSON form of records: UUIDs as upper-case hyphenated text, dates as
// seconds since 2001-01-01T00:00:00Z, strict field reads (missing, null or a wrong
// type is nullopt; the record decoder then rejects the element).
namespace JsonFelder {

QString uuidText(const QUuid& id);
std::optional<QUuid> uuid(const QJsonValue& wert);

double sekundenSeit2001(const QDateTime& zeit);
QDateTime datumAusSekundenSeit2001(double sekunden);

std::optional<QString> text(const QJsonObject& o, const QString& feld);
std::optional<bool> wahrheit(const QJsonObject& o, const QString& feld);
std::optional<double> zahl(const QJsonObject& o, const QString& feld);
// Only whole numbers that fit into 64 bits.
std::optional<qint64> ganzzahl(const QJsonObject& o, const QString& feld);

} // namespace JsonFelder
