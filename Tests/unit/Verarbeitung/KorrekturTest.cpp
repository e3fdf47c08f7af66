/*
 * Checks when an insertion may be reverted: there must be one, and the present must lie between
 * its moment and the end of the window, both included.
 */
#include "VokamiCore/Verarbeitung/Korrektur.h"

#include <gtest/gtest.h>

TEST(Korrektur, Revertfenster) {
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    struct Fall {
        const char* name;
        std::optional<QDateTime> einfuegung;
        qint64 jetztMs; // after t0
        double fenster;
        bool erwartet;
    };
    // With 10 s, 10,000 ms passes and 10,001 ms fails; an insertion 1 ms ahead of the present
    // fails as well.
    const Fall faelle[] = {
        {"keine Einfügung", std::nullopt, 0, 10, false},
        {"gleicher Augenblick", t0, 0, 10, true},
        {"mitten im Fenster", t0, 4'500, 10, true},
        {"genau 10 s", t0, 10'000, 10, true},
        {"10,001 s", t0, 10'001, 10, false},
        {"Einfügung in der Zukunft", t0, -1, 10, false},
        {"Fenster 0, gleicher Augenblick", t0, 0, 0, true},
        {"Fenster 0, 1 ms später", t0, 1, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Korrektur::darfRevert(f.einfuegung, t0.addMSecs(f.jetztMs), f.fenster),
                  f.erwartet);
    }
    // Leaving out the third argument must give the same ten seconds.
    EXPECT_EQ(Korrektur::fensterSek, 10.0);
    EXPECT_TRUE(Korrektur::darfRevert(t0, t0.addSecs(10)));
    EXPECT_FALSE(Korrektur::darfRevert(t0, t0.addSecs(11)));
}
