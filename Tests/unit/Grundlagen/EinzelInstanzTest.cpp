#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include "Hilfen/TestUmgebung.h"

#include <gtest/gtest.h>

TEST(EinzelInstanz, ZweiteInstanzBekommtDieSperreNicht) {
    const QString pfad = TestUmgebung::wurzel() + "/sperre/vokami.lock";
    EinzelInstanz erste(pfad);
    ASSERT_TRUE(erste.versuche());
    {
        EinzelInstanz zweite(pfad);
        // QLockFile treats the same process as the owner only through its pid; a
        // second lock object of the same process must still fail.
        EXPECT_FALSE(zweite.versuche());
    }
}
