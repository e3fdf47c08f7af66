// The statistics strip: the column formats for final and intermediate values, and the
// entrance (hidden before the start, final at once in render mode).
#include "Vokami/Panels/StatistikKarte.h"
#include "Vokami/Malen/Renderlauf.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the strip's number formats and its entrance, with each point in time passed in as a
// number, so nothing waits on a clock. KartenUmgebung fixes English texts and US number formats
// for the format test and restores the old ones afterwards. The entrance test switches the
// process-wide render flag and leaves it off.
struct KartenUmgebung {
    QString sprache = Texte::sprache();
    QLocale locale;
    KartenUmgebung() {
        Texte::setzeSprache(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~KartenUmgebung() {
        Texte::setzeSprache(sprache);
        QLocale::setDefault(locale);
    }
};

} // namespace

TEST(StatistikKarte, Formate) {
    const KartenUmgebung u;
    // Read after u has set the language, so the expected units are the English ones.
    const QString min = Texte::text(QStringLiteral("stats.min"));
    const QString std = Texte::text(QStringLiteral("stats.std"));
    struct Fall {
        double sekunden;
        QString erwartet;
    };
    // Minutes are cut: 3599 / 60 = 59.98 gives 59. From 3600 on, hours are rounded to one decimal:
    // 5399 / 3600 = 1.4997 gives 1.5. NaN counts as zero.
    const Fall zeit[] = {
        {0, QStringLiteral("0 ") + min},
        {89, QStringLiteral("1 ") + min},
        {3599, QStringLiteral("59 ") + min},
        {3600, QStringLiteral("1.0 ") + std},
        {5400, QStringLiteral("1.5 ") + std},
        {5399, QStringLiteral("1.5 ") + std},
        {std::nan(""), QStringLiteral("0 ") + min},
    };
    for (const Fall& f : zeit) {
        SCOPED_TRACE(f.sekunden);
        EXPECT_EQ(StatistikKarte::zeitFmt(f.sekunden), f.erwartet);
    }
    EXPECT_EQ(StatistikKarte::woerterFmt(1234), QStringLiteral("1,234"));
    EXPECT_EQ(StatistikKarte::woerterFmt(12.9), QStringLiteral("12"));
    EXPECT_EQ(StatistikKarte::woerterFmt(std::nan("")), QStringLiteral("0"));
    // Clamped before the conversion, so nothing overflows.
    EXPECT_FALSE(StatistikKarte::woerterFmt(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_EQ(StatistikKarte::streakFmt(7.9), QStringLiteral("7"));
    // Unlike the word count, the streak has no thousands separator.
    EXPECT_EQ(StatistikKarte::streakFmt(1234), QStringLiteral("1234"));
}

TEST(StatistikKarte, Eingang) {
    Renderlauf::setzeAktiv(false);
    StatistikKarte k;
    EXPECT_EQ(k.an(100), 0);
    EXPECT_FALSE(k.bewegtSich(100));
    k.starte(100);
    EXPECT_EQ(k.an(100), 0);
    EXPECT_GT(k.an(100.3), 0.5);
    EXPECT_NEAR(k.an(105), 1, 1e-3);
    EXPECT_NEAR(k.atem(100), 0, 1e-9);
    // One rise or fall takes 2.4: up by 102.4, down by 104.8, up again by 107.2, where the
    // movement ends.
    EXPECT_NEAR(k.atem(102.4), 1, 1e-9);
    EXPECT_NEAR(k.atem(104.8), 0, 1e-9);
    // The glow is back at 0 here but still moving, so a value of 0 does not mean it has finished.
    EXPECT_TRUE(k.bewegtSich(104.8));
    // Three breaths, then it rests lit and nothing changes any more.
    EXPECT_NEAR(k.atem(107.19), 1, 1e-3);
    EXPECT_EQ(k.atem(107.2), 1);
    EXPECT_EQ(k.atem(200), 1);
    EXPECT_FALSE(k.bewegtSich(107.2));

    Renderlauf::setzeAktiv(true);
    StatistikKarte still;
    still.starte(100);
    EXPECT_EQ(still.an(100), 1);
    EXPECT_EQ(still.atem(100), 1);
    EXPECT_FALSE(still.bewegtSich(100));
    // Left on, the flag would give later tests in this process final values at once.
    Renderlauf::setzeAktiv(false);
}
