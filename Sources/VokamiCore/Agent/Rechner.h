#pragma once

#include <QString>

#include <optional>

// Exact arithmetic for the calculator tool: + - * / and parentheses over decimal numbers
// ("," and "." both decimal separators), blanks and "€" ignored, unary minus binding
// tighter than * and /. Anything else, a division by zero or trailing input makes the
// expression invalid. Pure; any thread.
namespace Rechner {

std::optional<double> werte(const QString& ausdruck);
// Whole values as integers ("2850"), others with two decimals ("2.50"). A value too large
// for a 64-bit integer is written out in full; a non-finite one is named as such.
QString formatiere(double wert);

} // namespace Rechner
