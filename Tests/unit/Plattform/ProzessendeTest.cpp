// The program's last step: what it wrote reaches its reader, its exit code stays, and no
// library teardown runs after it (the sound engine's teardown races its own thread).
#include "Plattform/Unix/Prozessende.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(ProzessendeDeathTest, OhneBibliotheksabbauBehaeltAusgabeUndCode) {
    EXPECT_EXIT(
        {
            static char puffer[4096];
            std::setvbuf(stderr, puffer, _IOFBF, sizeof puffer); // held back until flushed
            std::atexit([] { std::fputs(" Abbau", stderr); });
            std::fputs("gesichert", stderr);
            Prozessende::ohneBibliotheksabbau(7);
        },
        ::testing::ExitedWithCode(7), "^gesichert$");
}
