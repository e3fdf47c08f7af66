#pragma once

// Attack/decay smoother for the level the HUD draws: rises by `attack` of the distance
// while the input is above the current value, falls by `decay` otherwise.
class PegelGlaetter {
public:
    PegelGlaetter(float attack, float decay)
        : attack_(attack)
        , decay_(decay) {}

    // Clamps the input to 0...1 (NaN counts as 0) and returns the new value.
    float schiebe(float eingabe);
    float aktuell() const { return wert_; }
    void reset() { wert_ = 0; }

private:
    float wert_ = 0;
    float attack_;
    float decay_;
};
