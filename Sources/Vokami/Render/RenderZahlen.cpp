/*
 * Parses numbers from the UTF-8 bytes of a text, keeping no state between calls; endlich is a
 * separate step because kommazahl lets nan and inf through.
 */
#include "Vokami/Render/RenderZahlen.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace RenderZahlen {

std::optional<qint64> ganzzahl(const QString& text) {
    const QByteArray roh = text.toUtf8();
    const char* anfang = roh.constData();
    const char* ende = anfang + roh.size();
    // from_chars takes a "-" but no "+"; after either sign a digit must follow.
    const char* ziffern = anfang;
    if (ziffern != ende && (*ziffern == '+' || *ziffern == '-')) ++ziffern;
    // Without this check "+-5" would pass: the plus is skipped below and from_chars would then
    // read -5.
    if (ziffern == ende || *ziffern < '0' || *ziffern > '9') return std::nullopt;
    const char* start = *anfang == '+' ? anfang + 1 : anfang;
    qint64 wert = 0;
    const auto [rest, fehler] = std::from_chars(start, ende, wert, 10);
    if (fehler != std::errc() || rest != ende) return std::nullopt;
    return wert;
}

std::optional<double> kommazahl(const QString& text) {
    const QByteArray roh = text.toUtf8();
    if (roh.isEmpty()) return std::nullopt;
    // strtod_l skips leading white space itself, and the end check below would not notice it.
    switch (roh.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return std::nullopt;
    default:
        break;
    }
    // The process locale may use a decimal comma; the values are always C-locale.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (c == locale_t(nullptr)) return std::nullopt;
    char* rest = nullptr;
    const double wert = strtod_l(roh.constData(), &rest, c);
    freelocale(c);
    // "0,7" stops at the comma and is refused; "abc" leaves rest at the start, which differs from
    // the end because roh is not empty.
    if (rest != roh.constData() + roh.size()) return std::nullopt;
    return wert;
}

double endlich(double wert) {
    return std::isfinite(wert) ? wert : 0.0;
}

} // namespace RenderZahlen
