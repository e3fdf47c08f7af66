#pragma once

#include "VokamiCore/Tasten/HotkeyAktion.h"
#include "VokamiCore/Tasten/HotkeyRegel.h"
#include "VokamiCore/Tasten/Tastenereignis.h"

#include <QList>

#include <optional>
#include <vector>

// Decides, for one rule and one key event, what the rule's manager does and whether the
// event is the hotkey's own (swallowed) or only observed. Runs on the listener thread;
// pure.
namespace HotkeyKlassifikator {

struct Ergebnis {
    HotkeyAktion::Art aktion;
    bool beansprucht; // true: the event belongs to the hotkey and never reaches other apps

    friend bool operator==(const Ergebnis&, const Ergebnis&) = default;
};

std::optional<Ergebnis> klassifiziere(const HotkeyRegel& regel, bool lockPerTaste,
                                      const Tastenereignis& ereignis);

// Every rule's actions for one event, in rule (= manager) order; rules marked in `aus`
// hear nothing. Beyond each rule's own rows: when a key goes down while the key of a
// hold-to-talk modifier rule is held, that rule hears andereTaste, or fremderHotkey when
// another rule acted on the key.
QList<HotkeyAktion> klassifiziereAlle(const std::vector<HotkeyRegel>& regeln,
                                      const std::vector<bool>& aus, bool lockPerTaste,
                                      const Tastenereignis& ereignis);

// The passive grab that swallows exactly the key presses a rule claims. Swallowing on X11
// must be arranged before the key is pressed, so the grab is derived from the same rows.
struct Griff {
    qint64 keyCode;
    std::optional<quint64> modifiers; // nullopt: whatever modifiers are held

    friend bool operator==(const Griff&, const Griff&) = default;
};

std::optional<Griff> griff(const HotkeyRegel& regel, bool lockPerTaste);

} // namespace HotkeyKlassifikator
