/*
 * Plays key sequences to a HotkeyManager on a fake clock and compares the callbacks it makes and
 * the state it ends in. Each table row is a list of steps; the table test builds a fresh manager
 * with settings in memory, sends the steps through fuehreAus, vorspulen and beende, and records
 * each callback as a word. Delayed start and current time both come from one FakePlaner, so limits
 * are met to the millisecond without waiting. Two more tests cover a manager without callbacks and
 * the rule that follows from the configured hotkey.
 */
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "Fakes/FakePlaner.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Art = HotkeyAktion::Art;

// One step of a key sequence: an action from the listener, or time passing on the fake
// clock (which also runs the start item when it is due).
struct Schritt {
    // art is read only for aktion and ms only for zeit; in the other steps they are mere fillers,
    // like the tasteRunter in warte().
    enum { aktion, zeit, beende } was;
    Art art = Art::tasteRunter;
    int ms = 0;
};
Schritt runter() {
    return {Schritt::aktion, Art::tasteRunter};
}
Schritt los() {
    return {Schritt::aktion, Art::loslassen};
}
Schritt toggle() {
    return {Schritt::aktion, Art::toggle};
}
Schritt ausloesen() {
    return {Schritt::aktion, Art::ausloesen};
}
Schritt andere() {
    return {Schritt::aktion, Art::andereTaste};
}
Schritt fremd() {
    return {Schritt::aktion, Art::fremderHotkey};
}
Schritt warte(int ms) {
    return {Schritt::zeit, Art::tasteRunter, ms};
}
Schritt beende() {
    return {Schritt::beende};
}

// pending is a press whose start is not yet due; locked is a recording that goes on after the key
// is released.
enum class Zustand { idle, pending, running, locked };

struct ManagerFall {
    const char* name;
    std::vector<Schritt> schritte;
    // Compared as a whole, so a callback too many, one missing or two in the wrong order fail the
    // row.
    std::vector<std::string> erwartet; // callbacks in order
    Zustand ende;
    bool startVerzoegerung = true; // 500 ms
    bool lockPerTaste = false;
};

// With the 500 ms delay, a hold is still pending at 499 ms and starts at 500 ms. A release after
// 200 ms makes it a tap that starts nothing. After a 100 ms tap, a second press 349 ms after the
// release locks at once, with start and lock in one go; at 350 ms it is a new hold that waits out
// its own delay. Another key withdraws only a pending start, while a foreign hotkey also discards
// a running recording, reported as verworfen instead of stop. A locked recording survives the
// foreign hotkey.
const ManagerFall managerFaelle[] = {
    {"halten startet nach der verzoegerung, loslassen stoppt",
     {runter(), warte(499)},
     {},
     Zustand::pending},
    {"halten 500 ms", {runter(), warte(500)}, {"start"}, Zustand::running},
    {"halten und loslassen", {runter(), warte(600), los()}, {"start", "stop"}, Zustand::idle},
    {"kurzer tipp startet nichts", {runter(), warte(200), los(), warte(2000)}, {}, Zustand::idle},
    {"doppeltipp sperrt sofort",
     {runter(), warte(100), los(), warte(349), runter()},
     {"start", "lock"},
     Zustand::locked},
    {"gesperrt ueberlebt loslassen, naechster druck stoppt",
     {runter(), warte(100), los(), warte(100), runter(), los(), warte(1000), runter(), los()},
     {"start", "lock", "stop"},
     Zustand::idle},
    {"zweiter druck nach 350 ms ist ein neuer halt",
     {runter(), warte(100), los(), warte(350), runter(), warte(500)},
     {"start"},
     Zustand::running},
    {"kein doppeltipp mit lockPerTaste",
     {runter(), warte(100), los(), warte(100), runter(), warte(500)},
     {"start"},
     Zustand::running,
     true,
     true},
    {"doppeltipp gilt nur nach einem kurzen tipp",
     {runter(), warte(600), los(), warte(100), runter()},
     {"start", "stop"},
     Zustand::pending},
    {"ohne verzoegerung startet der naechste durchlauf",
     {runter(), warte(0)},
     {"start"},
     Zustand::running,
     false},
    {"ohne verzoegerung: loslassen vor dem durchlauf ist ein tipp",
     {runter(), los(), warte(0), runter()},
     {"start", "lock"},
     Zustand::locked,
     false},
    {"ein druck waehrend ausstehend startet nur einmal",
     {runter(), warte(300), runter(), warte(300), warte(1000)},
     {"start"},
     Zustand::running},
    {"toggle sperrt und stoppt", {toggle(), toggle()}, {"start", "lock", "stop"}, Zustand::idle},
    {"gesperrt durch toggle, druck stoppt",
     {toggle(), runter()},
     {"start", "lock", "stop"},
     Zustand::idle},
    {"beende zieht den ausstehenden start zurueck",
     {runter(), beende(), warte(1000)},
     {"stop"},
     Zustand::idle},
    // The coordinator ended the recording itself: the next release only returns to Idle.
    {"loslassen nach fremdem ende",
     {runter(), warte(500), los(), runter()},
     {"start", "stop"},
     Zustand::pending},
    {"ausloesen", {ausloesen()}, {"ausloesen"}, Zustand::idle},
    // The held key turned out to be a combination's modifier (Ctrl+C, Ctrl+Shift+R).
    {"andere taste zieht den ausstehenden start zurueck",
     {runter(), warte(100), andere(), warte(1000), los()},
     {},
     Zustand::idle},
    {"nach einer kombination ist der naechste druck kein doppeltipp",
     {runter(), warte(100), andere(), los(), warte(100), runter(), warte(499)},
     {},
     Zustand::pending},
    {"andere taste laesst die laufende aufnahme",
     {runter(), warte(500), andere()},
     {"start"},
     Zustand::running},
    {"fremder hotkey zieht den ausstehenden start zurueck",
     {runter(), warte(100), fremd(), warte(1000), los()},
     {},
     Zustand::idle},
    {"fremder hotkey verwirft die aufnahme seines drucks",
     {runter(), warte(0), fremd(), los()},
     {"start", "verworfen"},
     Zustand::idle,
     false},
    {"fremder hotkey laesst die gesperrte aufnahme",
     {toggle(), fremd()},
     {"start", "lock"},
     Zustand::locked},
};

// The order of the questions decides: a pending start comes first, and the lock is asked before
// aufnahmeLaeuft, so a locked recording reads as locked even if it also counts as running.
Zustand zustand(const HotkeyManager& m) {
    if (m.startAusstehend()) return Zustand::pending;
    if (m.gesperrt()) return Zustand::locked;
    return m.aufnahmeLaeuft() ? Zustand::running : Zustand::idle;
}

TEST(HotkeyManager, Zustandstabelle) {
    for (const auto& f : managerFaelle) {
        SCOPED_TRACE(f.name);
        // A new store for each row keeps the settings of one row out of the next.
        auto speicher = Speicher::imSpeicher();
        Einstellungen e(speicher);
        e.setze(Einst::startVerzoegerungAktiv, f.startVerzoegerung);
        // Set even in rows that switch the delay off. There warte(0) is enough for the start, so
        // the 500 must have no effect.
        e.setze(Einst::startVerzoegerungMs, 500);
        e.setze(Einst::lockPerTaste, f.lockPerTaste);
        FakePlaner planer;
        // The manager has to measure time on the clock that vorspulen moves. On a real clock, taps
        // 350 ms apart in the table would seem to follow at once and count as a double tap. The
        // lambda holds planer by reference, so planer must outlive the manager.
        HotkeyManager m([] { return Hotkey::diktatStandard(); }, speicher, planer,
                        [&] { return qint64(planer.jetzt()); });
        std::vector<std::string> protokoll;
        m.beiStart = [&] { protokoll.push_back("start"); };
        m.beiStop = [&] { protokoll.push_back("stop"); };
        m.beiLock = [&] { protokoll.push_back("lock"); };
        m.beiAusloesen = [&] { protokoll.push_back("ausloesen"); };
        m.beiVerwerfen = [&] { protokoll.push_back("verworfen"); };
        for (const auto& s : f.schritte) {
            switch (s.was) {
            case Schritt::aktion:
                m.fuehreAus(s.art);
                break;
            case Schritt::zeit:
                // A step of 0 ms moves no time but still runs a start that is already due, as the
                // rows without delay need.
                planer.vorspulen(s.ms);
                break;
            case Schritt::beende:
                m.beende();
                break;
            }
        }
        EXPECT_EQ(protokoll, f.erwartet);
        EXPECT_EQ(zustand(m), f.ende);
    }
}

// The state has to change even when no callback is set: toggle locks, ausloesen leaves the lock
// alone, and the next press ends the recording.
TEST(HotkeyManager, OhneCallbacksPassiertNichts) {
    FakePlaner planer;
    HotkeyManager m([] { return Hotkey::diktatStandard(); }, Speicher::imSpeicher(), planer);
    m.toggle();
    m.fuehreAus(Art::ausloesen);
    EXPECT_TRUE(m.gesperrt());
    m.tasteRunter();
    EXPECT_FALSE(m.aufnahmeLaeuft());
}

TEST(HotkeyManager, RegelFolgtDerKonfiguration) {
    FakePlaner planer;
    Hotkey h = Hotkey::diktatStandard();
    // The source holds h by reference, so assigning to h below plays the part of a changed
    // configuration, which ladeKonfig() then picks up.
    HotkeyManager m([&] { return h; }, Speicher::imSpeicher(), planer);
    QSignalSpy geladen(&m, &HotkeyManager::konfigGeladen);
    m.ladeKonfig();
    EXPECT_EQ(m.regel(), (HotkeyRegel{59, 0, true, HotkeyRegel::Art::normal, h.name}));

    h = Hotkey::lockStandard();
    // Set before ladeKonfig(), and expected in the rule's art together with the values of the new
    // hotkey.
    m.nurToggle = true;
    m.ladeKonfig();
    EXPECT_EQ(m.regel(), (HotkeyRegel{37, 0x120000, false, HotkeyRegel::Art::nurToggle, h.name}));
    m.nurToggle = false;
    m.nurAusloesen = true;
    // No ladeKonfig() comes between the flag and this check, so regel() has to follow nurAusloesen
    // without a reload.
    EXPECT_EQ(m.regel().art, HotkeyRegel::Art::nurAusloesen);
    // One signal for each of the two ladeKonfig() calls; changing the flags sends none.
    EXPECT_EQ(geladen.count(), 2);
}

} // namespace
