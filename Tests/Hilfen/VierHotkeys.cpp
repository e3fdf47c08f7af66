/*
 * Builds four HotkeyManager objects over one settings store, planner and clock. Their callbacks
 * append to one shared protocol, so it shows the order in which they fired across all four.
 */
#include "Hilfen/VierHotkeys.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"

VierHotkeys::VierHotkeys(std::shared_ptr<Speicher> speicher, Planer& planer,
                         HotkeyManager::Uhr uhr) {
    const auto neu = [&](HotkeyManager::Konfig konfig, const std::string& name) {
        auto m = std::make_unique<HotkeyManager>(std::move(konfig), speicher, planer, uhr);
        // The name is captured by copy because the parameter is gone once the manager is returned,
        // while the callback lives on.
        m->beiStart = [this, name] { protokoll.push_back(name + " start"); };
        m->beiStop = [this, name] { protokoll.push_back(name + " stop"); };
        m->beiLock = [this, name] { protokoll.push_back(name + " lock"); };
        return m;
    };
    // Holds its own share of the store; the functions below copy it and read the settings anew at
    // each call.
    const auto einst = [speicher] { return Einstellungen(speicher); };
    diktat = neu([=] { return einst().lies(Einst::diktatHotkey); }, "diktat");
    aktion = neu([=] { return einst().lies(Einst::aktionHotkey); }, "aktion");
    lock = neu([=] { return einst().lies(Einst::lockHotkey); }, "lock");
    lock->nurToggle = true;
    rohtext = neu(
        [=] {
            return einst().lies(Einst::rohtextHotkey).value_or(Hotkey{-1, 0, false, {}});
        },
        "rohtext");
    rohtext->nurAusloesen = true;
    rohtext->beiAusloesen = [this] { protokoll.push_back("rohtext"); };
}

std::vector<HotkeyManager*> VierHotkeys::alle() const {
    return {diktat.get(), aktion.get(), lock.get(), rohtext.get()};
}
