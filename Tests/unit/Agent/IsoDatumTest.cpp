/*
 * Runs a table of date texts through IsoDatum::lies and compares each result with an expected
 * moment, or with no value for a refused form.
 */
#include "VokamiCore/Agent/IsoDatum.h"

#include <gtest/gtest.h>

TEST(IsoDatum, AngenommeneUndAbgelehnteFormen) {
    // Built without a zone, so it means local time, as the texts without an offset do.
    const QDateTime lokal1430(QDate(2026, 7, 4), QTime(14, 30));
    struct Fall {
        const char* text;
        std::optional<QDateTime> erwartet;
    };
    const Fall faelle[] = {
        {"2026-07-04T14:30:15+02:00", QDateTime(QDate(2026, 7, 4), QTime(12, 30, 15), Qt::UTC)},
        {"2026-07-04T14:30:15Z", QDateTime(QDate(2026, 7, 4), QTime(14, 30, 15), Qt::UTC)},
        {"2026-07-04T14:30:15", QDateTime(QDate(2026, 7, 4), QTime(14, 30, 15))},
        {"  2026-07-04T14:30 ", lokal1430},
        {"2026-07-04 14:30", lokal1430},
        {"2026-07-04", QDate(2026, 7, 4).startOfDay()},
        {"04.07.2026", std::nullopt},
        {"2026-07-04 14:30:15", std::nullopt}, // the blank form has no seconds
        {"2026-13-04", std::nullopt},
        {"2026-07-04T14:30+02:00", std::nullopt},
        {"", std::nullopt},
        {"morgen", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto d = IsoDatum::lies(QString::fromUtf8(f.text));
        ASSERT_EQ(d.has_value(), f.erwartet.has_value());
        if (d) {
            // Only the instant counts, not the zone it is held in: 14:30:15+02:00 and 12:30:15 UTC
            // give equal milliseconds.
            EXPECT_EQ(d->toMSecsSinceEpoch(), f.erwartet->toMSecsSinceEpoch());
        }
    }
}
