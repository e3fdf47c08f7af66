#pragma once

#include "Plattform/Tastenlauscher.h"
#include "VokamiCore/Tasten/Tastenereignis.h"

// A key listener without X: a test hands it key events and it classifies them over the
// current rules like the real one, reporting synchronously. Records what it was told.
class FakeTastenlauscher final : public Tastenlauscher {
    Q_OBJECT
public:
    using Tastenlauscher::Tastenlauscher;

    bool starte() override {
        gestartet = true;
        return startetErfolgreich;
    }
    void setzeRegeln(std::vector<HotkeyRegel> r) override { regeln = std::move(r); }
    void setzeLockPerTaste(bool an) override { lockPerTaste = an; }
    void setzeAn(bool a) override { an = a; }
    void setzeGameMode(bool a) override { gameMode = a; }
    void setzeBildschirmGesperrt(bool g) override { gesperrt = g; }

    bool stumm() const { return !an || gameMode || gesperrt; }
    // Classifies one event; returns whether some rule swallowed it.
    bool taste(const Tastenereignis& ereignis);
    void escape() {
        if (!gesperrt) emit escapeGedrueckt();
    }

    bool startetErfolgreich = true;
    bool gestartet = false;
    std::vector<HotkeyRegel> regeln;
    bool lockPerTaste = false;
    bool an = true;
    bool gameMode = false;
    bool gesperrt = false;
};
