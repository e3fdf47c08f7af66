#include "VokamiCore/Tasten/HotkeyKlassifikator.h"

#include <algorithm>

namespace HotkeyKlassifikator {

using Art = HotkeyAktion::Art;
using Typ = Tastenereignis::Typ;

namespace {

// Modifiers held besides the event's own key: a modifier key pressed while another is
// held is a combination being built, not a press of that key alone.
quint64 andereModifier(const Tastenereignis& e) {
    return e.modifiers & Modifier::maske & ~Modifier::bitFuer(e.keyCode);
}

} // namespace

std::optional<Ergebnis> klassifiziere(const HotkeyRegel& regel, bool lockPerTaste,
                                      const Tastenereignis& ereignis) {
    if (regel.keyCode < 0 || ereignis.keyCode != regel.keyCode) return std::nullopt;
    const quint64 gehalten = ereignis.modifiers & Modifier::maske;
    const quint64 kombi = regel.modifiers & Modifier::maske;
    const Typ typ = ereignis.typ;
    const bool allein = andereModifier(ereignis) == 0;

    switch (regel.art) {
    case HotkeyRegel::Art::nurAusloesen:
        if (regel.modifiers != 0) {
            if (typ == Typ::runter && gehalten == kombi) return Ergebnis{Art::ausloesen, true};
            return std::nullopt;
        }
        // A modifier key alone fires when it is let go after a tap of its own: held for a
        // combination (Alt+Tab) it is that combination's.
        if (regel.istModifierTaste) {
            if (typ == Typ::modifierHoch && ereignis.allein && allein)
                return Ergebnis{Art::ausloesen, false};
            return std::nullopt;
        }
        if (typ == Typ::runter) return Ergebnis{Art::ausloesen, true};
        return std::nullopt;
    case HotkeyRegel::Art::nurToggle:
        if (!lockPerTaste) return std::nullopt;
        if (regel.istModifierTaste) {
            if (typ == Typ::modifierRunter && allein) return Ergebnis{Art::toggle, false};
            return std::nullopt;
        }
        if (typ == Typ::runter && (regel.modifiers == 0 || gehalten == kombi))
            return Ergebnis{Art::toggle, true};
        return std::nullopt;
    case HotkeyRegel::Art::normal:
        break;
    }

    if (regel.modifiers != 0) {
        if (typ == Typ::runter && gehalten == kombi) return Ergebnis{Art::toggle, true};
        return std::nullopt;
    }
    if (regel.istModifierTaste) {
        if (typ == Typ::modifierRunter && allein) return Ergebnis{Art::tasteRunter, false};
        if (typ == Typ::modifierHoch) return Ergebnis{Art::loslassen, false};
        return std::nullopt;
    }
    if (typ == Typ::hoch) return Ergebnis{Art::loslassen, true};
    if (typ == Typ::runter) return Ergebnis{Art::tasteRunter, true};
    return std::nullopt;
}

QList<HotkeyAktion> klassifiziereAlle(const std::vector<HotkeyRegel>& regeln,
                                      const std::vector<bool>& aus, bool lockPerTaste,
                                      const Tastenereignis& ereignis) {
    const auto an = [&](std::size_t i) { return i >= aus.size() || !aus[i]; };
    QList<HotkeyAktion> aktionen;
    for (std::size_t i = 0; i < regeln.size(); ++i)
        if (an(i))
            if (auto e = klassifiziere(regeln[i], lockPerTaste, ereignis))
                aktionen.append({int(i), e->aktion});
    if (ereignis.typ != Typ::runter) return aktionen;

    // A key went down while a hold-to-talk modifier key is held: that modifier belongs to
    // a combination, so whatever its press was about to start is not wanted.
    const Art art = aktionen.isEmpty() ? Art::andereTaste : Art::fremderHotkey;
    for (std::size_t i = 0; i < regeln.size(); ++i) {
        const HotkeyRegel& r = regeln[i];
        if (!an(i) || r.art != HotkeyRegel::Art::normal || !r.istModifierTaste ||
            r.modifiers != 0 || r.keyCode < 0)
            continue;
        const quint64 bit = Modifier::bitFuer(r.keyCode);
        if (bit != 0 && (ereignis.modifiers & bit)) aktionen.append({int(i), art});
    }
    std::stable_sort(
        aktionen.begin(), aktionen.end(),
        [](const HotkeyAktion& a, const HotkeyAktion& b) { return a.manager < b.manager; });
    return aktionen;
}

std::optional<Griff> griff(const HotkeyRegel& regel, bool lockPerTaste) {
    // A modifier key only ever reports modifier changes, which no rule claims.
    if (regel.keyCode < 0 || Modifier::istModifierTaste(regel.keyCode)) return std::nullopt;
    const quint64 kombi = regel.modifiers & Modifier::maske;
    switch (regel.art) {
    case HotkeyRegel::Art::nurAusloesen:
        break;
    case HotkeyRegel::Art::nurToggle:
        if (!lockPerTaste || regel.istModifierTaste) return std::nullopt;
        if (regel.modifiers == 0) return Griff{regel.keyCode, std::nullopt};
        return Griff{regel.keyCode, kombi};
    case HotkeyRegel::Art::normal:
        break;
    }
    if (regel.modifiers != 0) return Griff{regel.keyCode, kombi};
    if (regel.istModifierTaste) return std::nullopt;
    return Griff{regel.keyCode, std::nullopt};
}

} // namespace HotkeyKlassifikator
