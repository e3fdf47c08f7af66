/*
 * Translates between a metric and its text form, both directions reading the same table, so they
 * cannot drift apart.
 */
#include "VokamiCore/Statistik/Erfolg.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<Erfolg::Metrik, const char*>, 5> metrikNamen{{
    {Erfolg::Metrik::woerter, "woerter"},
    {Erfolg::Metrik::zeit, "zeit"},
    {Erfolg::Metrik::streak, "streak"},
    {Erfolg::Metrik::diktate, "diktate"},
    {Erfolg::Metrik::spezial, "spezial"},
}};
} // namespace

QString Erfolg::rohwert(Metrik m) {
    for (const auto& [metrik, text] : metrikNamen)
        if (metrik == m) return QString::fromLatin1(text);
    return {};
}

std::optional<Erfolg::Metrik> Erfolg::metrikAus(const QString& rohwert) {
    // The comparison is exact and case-sensitive; an unknown text yields nothing instead of some
    // default metric.
    for (const auto& [metrik, text] : metrikNamen)
        if (rohwert == QLatin1String(text)) return metrik;
    return std::nullopt;
}
