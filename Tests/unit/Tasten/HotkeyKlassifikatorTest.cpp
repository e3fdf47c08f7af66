/*
 * Checks how a key event is matched against configured hotkey rules and which action follows. One
 * table drives the classification of a single rule, another the classification of all rules at
 * once, where a rule also learns about keys pressed while its own modifier is held. Between them,
 * the grabs derived from a rule are compared with the classifier itself over a grid of keys and
 * modifiers. Classifier and grab must agree: a press that is claimed without being grabbed would
 * not be swallowed, and a grab without a claim would take a key from other programs.
 */
#include "VokamiCore/Tasten/HotkeyKlassifikator.h"

#include "Hilfen/Tastenflags.h"

#include <gtest/gtest.h>

namespace {

using AktionsArt = HotkeyAktion::Art;
using RArt = HotkeyRegel::Art;
using Typ = Tastenereignis::Typ;
using HotkeyKlassifikator::Ergebnis;

using namespace Tastenflags;
// Bits that may be set in an event but take no part in the comparison with a rule's modifiers; one
// row of the table sets both and still expects a match.
constexpr quint64 capsLock = 0x10000, fn = 0x800000;

// ⌘⇧L, left Control alone, F9 alone.
const HotkeyRegel kombi{37, S | K, false};
// The third value marks a rule for a modifier key on its own. Its modifiers stay 0, although the
// press event of that key already carries its own flag C.
const HotkeyRegel modTaste{59, 0, true};
const HotkeyRegel einfach{101, 0, false};

// Takes the rule by value, so the shared constants keep their normal kind.
HotkeyRegel als(HotkeyRegel r, RArt art) {
    r.art = art;
    return r;
}

// One row: a rule, the lock setting and an event, with the expected result. An empty expectation
// means that the rule does not react at all, which differs from a result whose second value is
// false: that one acts but lets the key through.
struct KlassifikatorFall {
    const char* name;
    HotkeyRegel regel;
    bool lockPerTaste;
    Tastenereignis ereignis;
    std::optional<Ergebnis> erwartet;
};

const Ergebnis toggleGeschluckt{AktionsArt::toggle, true};

// The optional fourth value of an event tells whether the modifier key was tapped without another
// key in between. Only the raw-text rows on a modifier key depend on it: with true the release
// fires, with false it does not. A normal rule reports the release even with false, so that a
// running dictation can end.
const KlassifikatorFall klassifikatorFaelle[] = {
    // Combination: toggles on its exact modifiers, swallowed.
    {"kombi", kombi, false, {Typ::runter, 37, S | K}, toggleGeschluckt},
    {"kombi extra modifier", kombi, false, {Typ::runter, 37, S | K | C}, std::nullopt},
    {"kombi fehlender modifier", kombi, false, {Typ::runter, 37, K}, std::nullopt},
    {"kombi caps lock und fn zaehlen nicht",
     kombi,
     false,
     {Typ::runter, 37, S | K | capsLock | fn},
     toggleGeschluckt},
    {"kombi loslassen", kombi, false, {Typ::hoch, 37, S | K}, std::nullopt},
    {"kombi andere taste", kombi, false, {Typ::runter, 38, S | K}, std::nullopt},
    // Single modifier key: press and release, observed only.
    {"modifier runter",
     modTaste,
     false,
     {Typ::modifierRunter, 59, C},
     Ergebnis{AktionsArt::tasteRunter, false}},
    {"modifier hoch, andere Strg noch gehalten",
     modTaste,
     false,
     {Typ::modifierHoch, 59, C},
     Ergebnis{AktionsArt::loslassen, false}},
    {"modifier andere strg", modTaste, false, {Typ::modifierRunter, 62, C}, std::nullopt},
    // Pressed while another modifier is held it builds a combination (Shift, then Ctrl
    // for Ctrl+Shift+R): no press of its own. Its release still counts.
    {"modifier runter mit umschalt",
     modTaste,
     false,
     {Typ::modifierRunter, 59, C | S},
     std::nullopt},
    {"modifier hoch mit umschalt",
     modTaste,
     false,
     {Typ::modifierHoch, 59, S, false},
     Ergebnis{AktionsArt::loslassen, false}},
    // Plain key: press and release, swallowed, held modifiers do not matter.
    {"einfach runter",
     einfach,
     false,
     {Typ::runter, 101, 0},
     Ergebnis{AktionsArt::tasteRunter, true}},
    {"einfach runter mit modifiern",
     einfach,
     false,
     {Typ::runter, 101, C | O},
     Ergebnis{AktionsArt::tasteRunter, true}},
    {"einfach hoch", einfach, false, {Typ::hoch, 101, 0}, Ergebnis{AktionsArt::loslassen, true}},
    // Lock key: only with lockPerTaste.
    {"lock modifier",
     als(modTaste, RArt::nurToggle),
     true,
     {Typ::modifierRunter, 59, C},
     Ergebnis{AktionsArt::toggle, false}},
    {"lock modifier hoch",
     als(modTaste, RArt::nurToggle),
     true,
     {Typ::modifierHoch, 59, 0},
     std::nullopt},
    {"lock modifier mit alt",
     als(modTaste, RArt::nurToggle),
     true,
     {Typ::modifierRunter, 59, C | O},
     std::nullopt},
    {"lock modifier ohne lockPerTaste",
     als(modTaste, RArt::nurToggle),
     false,
     {Typ::modifierRunter, 59, C},
     std::nullopt},
    {"lock kombi", als(kombi, RArt::nurToggle), true, {Typ::runter, 37, S | K}, toggleGeschluckt},
    {"lock kombi extra modifier",
     als(kombi, RArt::nurToggle),
     true,
     {Typ::runter, 37, S | K | O},
     std::nullopt},
    {"lock kombi ohne lockPerTaste",
     als(kombi, RArt::nurToggle),
     false,
     {Typ::runter, 37, S | K},
     std::nullopt},
    {"lock einfach mit modifiern",
     als(einfach, RArt::nurToggle),
     true,
     {Typ::runter, 101, C},
     toggleGeschluckt},
    {"lock einfach hoch", als(einfach, RArt::nurToggle), true, {Typ::hoch, 101, 0}, std::nullopt},
    // Raw-text key: only a combination, once per press.
    {"ausloesen",
     als(kombi, RArt::nurAusloesen),
     false,
     {Typ::runter, 37, S | K},
     Ergebnis{AktionsArt::ausloesen, true}},
    {"ausloesen hoch", als(kombi, RArt::nurAusloesen), false, {Typ::hoch, 37, S | K}, std::nullopt},
    {"ausloesen extra modifier",
     als(kombi, RArt::nurAusloesen),
     false,
     {Typ::runter, 37, S | K | C},
     std::nullopt},
    // A plain key (F9) fires on every press, swallowed; held modifiers do not matter.
    {"ausloesen einfache taste",
     als(einfach, RArt::nurAusloesen),
     false,
     {Typ::runter, 101, 0},
     Ergebnis{AktionsArt::ausloesen, true}},
    {"ausloesen einfache taste mit modifiern",
     als(einfach, RArt::nurAusloesen),
     false,
     {Typ::runter, 101, C | S},
     Ergebnis{AktionsArt::ausloesen, true}},
    {"ausloesen einfache taste hoch",
     als(einfach, RArt::nurAusloesen),
     false,
     {Typ::hoch, 101, 0},
     std::nullopt},
    // A modifier key alone fires when a tap of it ends, never as a combination's modifier.
    {"ausloesen modifier runter",
     als(modTaste, RArt::nurAusloesen),
     false,
     {Typ::modifierRunter, 59, C},
     std::nullopt},
    {"ausloesen modifier getippt",
     als(modTaste, RArt::nurAusloesen),
     false,
     {Typ::modifierHoch, 59, 0, true},
     Ergebnis{AktionsArt::ausloesen, false}},
    {"ausloesen modifier nach einer anderen taste",
     als(modTaste, RArt::nurAusloesen),
     false,
     {Typ::modifierHoch, 59, 0, false},
     std::nullopt},
    {"ausloesen modifier mit gehaltenem umschalt",
     als(modTaste, RArt::nurAusloesen),
     false,
     {Typ::modifierHoch, 59, S, true},
     std::nullopt},
    // No hotkey configured.
    {"kein hotkey",
     HotkeyRegel{-1, 0, false, RArt::nurAusloesen},
     false,
     {Typ::runter, 0, 0},
     std::nullopt},
};

TEST(HotkeyKlassifikator, Tabelle) {
    for (const auto& f : klassifikatorFaelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(HotkeyKlassifikator::klassifiziere(f.regel, f.lockPerTaste, f.ereignis),
                  f.erwartet);
    }
}

// X11 swallows through passive grabs made in advance: the grab of every rule must cover
// exactly the presses the rule claims, whatever modifiers are held.
TEST(HotkeyKlassifikator, GriffDecktGenauDieBeanspruchtenTasten) {
    // Six base rules times three kinds. Some are deliberately odd: 59 with C as if it were a plain
    // key, 101 flagged as a modifier key, and -1 for no hotkey. Grab and classification have to
    // agree for these too.
    std::vector<HotkeyRegel> regeln;
    for (auto r : {kombi, modTaste, einfach, HotkeyRegel{59, C, false}, HotkeyRegel{101, 0, true},
                   HotkeyRegel{-1, 0, false}})
        for (auto art : {RArt::normal, RArt::nurToggle, RArt::nurAusloesen})
            regeln.push_back(als(r, art));
    for (const auto& regel : regeln)
        for (bool lockPerTaste : {false, true}) {
            // The grab depends on the rule and the lock setting alone, as it is made before any
            // event exists; hence it is computed once outside the event loops.
            const auto g = HotkeyKlassifikator::griff(regel, lockPerTaste);
            // Key 38 belongs to no rule and checks that a grab does not reach too far. Stepping by
            // S visits each modifier combination in the mask as long as S is its lowest bit.
            for (qint64 code : {37, 38, 59, 62, 101})
                for (quint64 mods = 0; mods <= Modifier::maske; mods += S) {
                    SCOPED_TRACE(testing::Message()
                                 << "regel " << regel.keyCode << "/" << regel.modifiers << "/"
                                 << int(regel.art) << " lock " << lockPerTaste << " taste " << code
                                 << " mods " << mods);
                    // The event type follows from the key code, so 59 and 62 arrive as modifier
                    // presses and the others as ordinary ones.
                    const Tastenereignis druck{Tastenereignis::typFuer(code, true), code, mods};
                    const auto e = HotkeyKlassifikator::klassifiziere(regel, lockPerTaste, druck);
                    // A result that only observes, such as the press of a lone Control, does not
                    // count as claimed and must therefore have no grab.
                    const bool beansprucht = e && e->beansprucht;
                    // A grab without modifiers means any modifiers, not none: F9 is grabbed
                    // whatever is held, while ⌘⇧L is grabbed with exactly S | K.
                    const bool gegriffen =
                        g && g->keyCode == code && (!g->modifiers || *g->modifiers == mods);
                    EXPECT_EQ(beansprucht, gegriffen);
                }
        }
}

TEST(HotkeyKlassifikator, Griffe) {
    using G = HotkeyKlassifikator::Griff;
    // A combination is grabbed with its modifiers and a plain key with any. There is no grab for a
    // modifier key, which is only observed, nor for a lock rule while lockPerTaste is off.
    EXPECT_EQ(HotkeyKlassifikator::griff(kombi, false), (G{37, S | K}));
    EXPECT_EQ(HotkeyKlassifikator::griff(einfach, false), (G{101, std::nullopt}));
    EXPECT_EQ(HotkeyKlassifikator::griff(modTaste, true), std::nullopt);
    EXPECT_EQ(HotkeyKlassifikator::griff(als(kombi, RArt::nurToggle), false), std::nullopt);
    EXPECT_EQ(HotkeyKlassifikator::griff(als(kombi, RArt::nurToggle), true), (G{37, S | K}));
    EXPECT_EQ(HotkeyKlassifikator::griff(als(einfach, RArt::nurAusloesen), false),
              (G{101, std::nullopt}));
    EXPECT_EQ(HotkeyKlassifikator::griff(als(modTaste, RArt::nurAusloesen), false), std::nullopt);
}

// All rules at once, as the listener asks: dictation on left Control, action on right
// Control, lock ⌘⇧L, raw text ⌃⇧R. A key pressed while a hold-to-talk Control is held
// makes that Control a combination's modifier; the dictation rule hears of it.
TEST(HotkeyKlassifikator, AlleRegelnEinesEreignisses) {
    using Aktionen = QList<HotkeyAktion>;
    // The position in this list is the number in the expected actions: 0 left Control, 1 right
    // Control, 2 lock, 3 raw text.
    const std::vector<HotkeyRegel> regeln{modTaste, HotkeyRegel{62, 0, true},
                                          als(kombi, RArt::nurToggle),
                                          als(HotkeyRegel{15, C | S, false}, RArt::nurAusloesen)};
    struct Fall {
        const char* name;
        Tastenereignis ereignis;
        // One flag per rule; true takes that rule out of play, and an empty list leaves all of
        // them active.
        std::vector<bool> aus;
        Aktionen erwartet;
    };
    // Both Control rules are told about another key, because the flag C does not say which of the
    // two is held. They get fremderHotkey if the key triggers another rule and andereTaste
    // otherwise. With rule 3 out of play, ⌃⇧R is just another key, so rules 0 and 1 get
    // andereTaste and nothing fires. Without C in the event they hear nothing.
    const Fall faelle[] = {
        {"strg allein", {Typ::modifierRunter, 59, C}, {}, {{0, AktionsArt::tasteRunter}}},
        {"strg nach umschalt", {Typ::modifierRunter, 59, C | S}, {}, {}},
        {"rohtext-kombination",
         {Typ::runter, 15, C | S},
         {},
         {{0, AktionsArt::fremderHotkey},
          {1, AktionsArt::fremderHotkey},
          {3, AktionsArt::ausloesen}}},
        {"rohtext-kombination, deren griff ein anderer hat",
         {Typ::runter, 15, C | S},
         {false, false, false, true},
         {{0, AktionsArt::andereTaste}, {1, AktionsArt::andereTaste}}},
        {"strg+c des nutzers",
         {Typ::runter, 8, C},
         {},
         {{0, AktionsArt::andereTaste}, {1, AktionsArt::andereTaste}}},
        {"lock-kombination ohne strg", {Typ::runter, 37, S | K}, {}, {}},
        {"taste ohne modifier", {Typ::runter, 8, 0}, {}, {}},
        {"taste los", {Typ::hoch, 15, C | S}, {}, {}},
        {"strg los", {Typ::modifierHoch, 59, 0}, {}, {{0, AktionsArt::loslassen}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // lockPerTaste is false for all rows, so the lock rule stays silent even on its exact
        // combination.
        EXPECT_EQ(HotkeyKlassifikator::klassifiziereAlle(regeln, f.aus, false, f.ereignis),
                  f.erwartet);
    }
}

} // namespace
