#include "VokamiCore/Tasten/HotkeyKlassifikator.h"

namespace HotkeyKlassifikator {

using Art = HotkeyAktion::Art;
using Typ = Tastenereignis::Typ;

std::optional<Ergebnis> klassifiziere(const HotkeyRegel& regel, bool lockPerTaste,
                                      const Tastenereignis& ereignis) {
    if (regel.keyCode < 0 || ereignis.keyCode != regel.keyCode) return std::nullopt;
    const quint64 gehalten = ereignis.modifiers & Modifier::maske;
    const quint64 kombi = regel.modifiers & Modifier::maske;
    const Typ typ = ereignis.typ;

    switch (regel.art) {
    case HotkeyRegel::Art::nurAusloesen:
        if (regel.modifiers != 0 && typ == Typ::runter && gehalten == kombi)
            return Ergebnis{Art::ausloesen, true};
        return std::nullopt;
    case HotkeyRegel::Art::nurToggle:
        if (!lockPerTaste) return std::nullopt;
        if (regel.istModifierTaste) {
            if (typ == Typ::modifierRunter) return Ergebnis{Art::toggle, false};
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
        if (typ == Typ::modifierRunter) return Ergebnis{Art::tasteRunter, false};
        if (typ == Typ::modifierHoch) return Ergebnis{Art::loslassen, false};
        return std::nullopt;
    }
    if (typ == Typ::hoch) return Ergebnis{Art::loslassen, true};
    if (typ == Typ::runter) return Ergebnis{Art::tasteRunter, true};
    return std::nullopt;
}

std::optional<Griff> griff(const HotkeyRegel& regel, bool lockPerTaste) {
    // A modifier key only ever reports modifier changes, which no rule claims.
    if (regel.keyCode < 0 || Modifier::istModifierTaste(regel.keyCode)) return std::nullopt;
    const quint64 kombi = regel.modifiers & Modifier::maske;
    switch (regel.art) {
    case HotkeyRegel::Art::nurAusloesen:
        if (regel.modifiers == 0) return std::nullopt;
        return Griff{regel.keyCode, kombi};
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
