#pragma once

#include <QString>

#include <optional>

// How the render harness reads numbers from environment values. Both readers take the
// whole text or nothing, so "5.0", " 5" or "0.7 " never half-count.
namespace RenderZahlen {

// An optional "+" or "-" and one or more decimal digits, within the signed 64-bit range;
// nothing else (no blanks, no other digits).
std::optional<qint64> ganzzahl(const QString& text);

// A C-locale floating-point number as strtod reads it, the whole text consumed; an empty
// text or one starting with white space is refused. "nan" and "inf" are numbers here.
std::optional<double> kommazahl(const QString& text);

// What a drawing may take: a value that is not finite becomes 0.
double endlich(double wert);

} // namespace RenderZahlen
