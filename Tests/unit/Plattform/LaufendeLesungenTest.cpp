#include "Plattform/Atspi/LaufendeLesungen.h"

#include <gtest/gtest.h>

// A slow application: callers asking while its read is pending share it, other
// applications and callers after the answer start their own.
TEST(LaufendeLesungen, WartendeTeilenEineLesung) {
    LaufendeLesungen<int> lesungen;
    std::vector<Zusage<int>> gestartet;
    const auto starte = [&](const Zusage<int>& z) { gestartet.push_back(z); };

    const Zusage<int> erste = lesungen.fuer(7, starte);
    const Zusage<int> zweite = lesungen.fuer(7, starte);
    const Zusage<int> andere = lesungen.fuer(8, starte);
    ASSERT_EQ(gestartet.size(), 2u);

    lesungen.erledigt(7, gestartet[0], 42);
    EXPECT_EQ(erste.wert(), 42);
    EXPECT_EQ(zweite.wert(), 42);
    EXPECT_FALSE(andere.erfuellt());

    const Zusage<int> danach = lesungen.fuer(7, starte);
    EXPECT_EQ(gestartet.size(), 3u);
    EXPECT_FALSE(danach.erfuellt());
}
