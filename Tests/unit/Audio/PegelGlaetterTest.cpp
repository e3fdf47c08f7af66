#include "VokamiCore/Audio/PegelGlaetter.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PegelGlaetter, AttackUndDecayMitBegrenzung) {
    struct Schritt {
        float eingabe;
        float erwartet;
    };
    const Schritt folge[] = {
        {2.0f, 0.5f},   // clamped to 1, half the way up
        {-1.0f, 0.44f}, // clamped to 0, 12 % of the way down
        {0.44f, 0.44f}, // equal: decay branch, no movement
        {std::numeric_limits<float>::quiet_NaN(), 0.3872f},
        {1.0f, 0.6936f},
    };
    PegelGlaetter g(0.5f, 0.12f);
    EXPECT_FLOAT_EQ(g.aktuell(), 0.0f);
    for (const Schritt& s : folge) {
        SCOPED_TRACE(s.eingabe);
        EXPECT_FLOAT_EQ(g.schiebe(s.eingabe), s.erwartet);
        EXPECT_FLOAT_EQ(g.aktuell(), s.erwartet);
    }
    g.reset();
    EXPECT_FLOAT_EQ(g.aktuell(), 0.0f);
}
