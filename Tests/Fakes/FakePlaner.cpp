/*
 * Keeps planned steps in an unsorted list and runs them from vorspulen, which sets the clock to a
 * step's due time before calling it.
 */
#include "Fakes/FakePlaner.h"

#include <algorithm>

void FakePlaner::plane(int ms, QObject* kontext, std::function<void()> schritt) {
    schritte_.push_back(
        {jetzt_ + std::max(0, ms), zaehler_++, kontext, kontext != nullptr, std::move(schritt)});
}

void FakePlaner::vorspulen(int ms) {
    const int ziel = jetzt_ + ms;
    for (;;) {
        auto naechster = std::min_element(
            schritte_.begin(), schritte_.end(), [](const Schritt& a, const Schritt& b) {
                return a.faellig != b.faellig ? a.faellig < b.faellig
                                              : a.reihenfolge < b.reihenfolge;
            });
        if (naechster == schritte_.end() || naechster->faellig > ziel) break;
        // Taken out before the call, since the step may plan further steps and so reallocate the
        // vector.
        Schritt s = std::move(*naechster);
        schritte_.erase(naechster);
        jetzt_ = s.faellig;
        // A step whose context object has died is dropped; one planned without a context still
        // runs.
        if (s.hatteKontext && !s.kontext) continue;
        s.fn();
    }
    jetzt_ = ziel;
}
