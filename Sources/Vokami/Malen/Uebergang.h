#pragma once

#include "Vokami/Malen/Kurven.h"

#include <variant>

// A value that moves between 0 and 1 over time when its target flips (the insertion and
// removal transitions of the overlays). It keeps only the start of the running move, so a
// frame asks for the value at its own time; a flip mid-way continues from where it is.
class Uebergang {
public:
    struct Zeitkurve {
        enum class Art { easeInOut, easeOut, linear } art = Art::easeInOut;
        double dauer = 0.25;
    };
    using Kurve = std::variant<Zeitkurve, Kurven::Feder>;

    explicit Uebergang(Kurve kurve, bool an = false);

    // Moves towards 1 (an) or 0 from the value at `jetzt`; the same target again changes
    // nothing.
    void setze(bool an, double jetzt);
    // Jumps to the target without moving.
    void springe(bool an);

    bool ziel() const { return an_; }
    double wert(double jetzt) const;
    // Still moving at that time.
    bool laeuft(double jetzt) const;

private:
    double fortschritt(double sekunden) const; // 0 → 1 along the curve
    double dauer() const;

    Kurve kurve_;
    bool an_;
    double von_;
    double start_ = -1e300;
};
