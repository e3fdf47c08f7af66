/*
 * Checks one key event against each rule, collects the resulting actions with their rule index,
 * and reports them in one signal before returning.
 */
#include "Fakes/FakeTastenlauscher.h"

#include "VokamiCore/Tasten/HotkeyKlassifikator.h"

bool FakeTastenlauscher::taste(const Tastenereignis& ereignis) {
    if (stumm()) return false;
    QList<HotkeyAktion> aktionen;
    bool geschluckt = false;
    for (std::size_t i = 0; i < regeln.size(); ++i)
        if (auto e = HotkeyKlassifikator::klassifiziere(regeln[i], lockPerTaste, ereignis)) {
            aktionen.append({int(i), e->aktion});
            // One claiming rule is enough to swallow the key.
            geschluckt = geschluckt || e->beansprucht;
        }
    if (!aktionen.isEmpty()) emit ausgeloest(aktionen);
    return geschluckt;
}
