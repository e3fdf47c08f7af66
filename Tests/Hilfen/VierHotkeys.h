#pragma once

#include "Vokami/Hotkeys/HotkeyManager.h"

#include <memory>
#include <string>
#include <vector>

class Planer;
class Speicher;

// The program's four hotkey managers over the settings, configured as the start-up
// configures them (the lock key only toggles, the raw-text key only fires and matches no
// key while unset). Each writes what it does into `protokoll`: "diktat start",
// "lock lock", "rohtext". Stays where it was built: the managers report to it.
class VierHotkeys {
public:
    VierHotkeys(std::shared_ptr<Speicher> speicher, Planer& planer, HotkeyManager::Uhr uhr = {});
    VierHotkeys(const VierHotkeys&) = delete;
    VierHotkeys& operator=(const VierHotkeys&) = delete;

    // In the program's order: the key listener's rules follow it.
    std::vector<HotkeyManager*> alle() const;

    std::vector<std::string> protokoll;
    std::unique_ptr<HotkeyManager> diktat, aktion, lock, rohtext;
};
