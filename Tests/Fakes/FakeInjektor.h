#pragma once

#include "Plattform/Injektor.h"

#include <functional>
#include <vector>

// Records jobs; answers each at once with what `antwort` returns (carried out, into
// window 0x100, by default).
class FakeInjektor final : public Injektor {
public:
    bool istBereit = true;
    std::vector<Tastenauftrag> auftraege;
    std::function<Tastenergebnis(const Tastenauftrag&)> antwort = [](const Tastenauftrag&) {
        return Tastenergebnis{true, 0x100, {}};
    };

    bool bereit() const override { return istBereit; }
    Zusage<Tastenergebnis> reiheEin(Tastenauftrag auftrag) override {
        auftraege.push_back(auftrag);
        Zusage<Tastenergebnis> z;
        z.erfuelle(antwort(auftrag));
        return z;
    }
};
