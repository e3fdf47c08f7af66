/*
 * Checks that due steps run by time and then in planning order, including one planned while
 * winding: 80 + 10 falls within the 100.
 */
#include "Fakes/FakePlaner.h"

#include <gtest/gtest.h>

TEST(FakePlaner, SchritteInZeitUndPlanungsreihenfolge) {
    FakePlaner p;
    QObject kontext;
    QStringList spur;
    p.plane(600, &kontext, [&] { spur << "600"; });
    p.plane(80, &kontext, [&] { spur << "80a"; });
    p.plane(80, &kontext, [&] {
        spur << "80b";
        p.plane(10, &kontext, [&] { spur << "90"; });
    });
    p.vorspulen(100);
    EXPECT_EQ(spur, (QStringList{"80a", "80b", "90"}));
    {
        // Destroyed before its step is due, which drops the step.
        QObject weg;
        p.plane(10, &weg, [&] { spur << "weg"; });
    }
    p.vorspulen(1000);
    EXPECT_EQ(spur, (QStringList{"80a", "80b", "90", "600"}));
}
