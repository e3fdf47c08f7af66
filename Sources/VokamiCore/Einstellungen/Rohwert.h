#pragma once

#include <QList>
#include <QString>

#include <optional>

// Lookup shared by the enumerations stored by their raw value: only an exact
// (case-sensitive) raw value names a case.
namespace Rohwert {

template <typename T> std::optional<T> finde(const QList<T>& alle, const QString& rohwert) {
    for (const T& fall : alle)
        if (fall.rohwert() == rohwert) return fall;
    return std::nullopt;
}

} // namespace Rohwert
