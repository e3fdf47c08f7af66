// The frame series' curves, stages and file names.
#include "Vokami/Render/RenderSequenzen.h"

#include <gtest/gtest.h>

TEST(RenderSequenzen, MorphUndPegelBeiDenUebergaengen) {
    struct Fall {
        int frame;
        double morph;
    };
    // 180 frames: waves to 75, rise 76–93, ring 94–151, fall from 152 on.
    const Fall faelle[] = {{0, 0},  {75, 0},  {76, 0.0014595},  {93, 0.9967407},
                           {94, 1}, {151, 1}, {152, 0.9977281}, {179, 0.0035332}};
    // The curve takes the frame's share of the series, so frame 76 asks for 76/180 ≈ 0.42222. The
    // values fit the smoothstep 3x² − 2x³, rising between 0.42 and 0.52: x ≈ 0.02222 gives
    // 0.0014595. The table is rounded to seven places, hence the tolerance.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.frame);
        EXPECT_NEAR(RenderSequenzen::morph(double(f.frame) / 180), f.morph, 1e-6);
    }
    EXPECT_EQ(RenderSequenzen::pegel(0), 0.5);
    // The three points fit 0.5 + 0.18·sin(3t): π/6 hits the crest at 0.68 and π/2 the trough at
    // 0.32.
    EXPECT_NEAR(RenderSequenzen::pegel(M_PI / 6), 0.68, 1e-12);
    EXPECT_NEAR(RenderSequenzen::pegel(M_PI / 2), 0.32, 1e-12);
}

TEST(RenderSequenzen, Stufen) {
    struct Fall {
        const char* satz;
        QStringList erwartet;
    };
    const QString standard = QStringLiteral("und genau das landet sofort am Cursor");
    // A series has one empty stage, one for each word and six holding the full sentence: seven
    // words give 1 + 7 + 6 = 14. Growing stages join words with one space, while the held ones
    // keep the original spacing, as the double space shows.
    const Fall faelle[] = {
        {"und genau das landet sofort am Cursor",
         {"", "und", "und genau", "und genau das", "und genau das landet",
          "und genau das landet sofort", "und genau das landet sofort am", standard, standard,
          standard, standard, standard, standard, standard}},
        {"eins  zwei",
         {"", "eins", "eins zwei", "eins  zwei", "eins  zwei", "eins  zwei", "eins  zwei",
          "eins  zwei", "eins  zwei"}},
        {"Wort", {"", "Wort", "Wort", "Wort", "Wort", "Wort", "Wort", "Wort"}},
        {"", {"", "", "", "", "", "", ""}},
        {"   ", {"", "   ", "   ", "   ", "   ", "   ", "   "}},
        // Tabs and line breaks do not separate words.
        {"a\tb", {"", "a\tb", "a\tb", "a\tb", "a\tb", "a\tb", "a\tb", "a\tb"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.satz);
        EXPECT_EQ(RenderSequenzen::stufen(QString::fromUtf8(f.satz)), f.erwartet);
    }
}

TEST(RenderSequenzen, Dateinamen) {
    // The number is padded to at least four digits, so longer ones grow instead of being cut. The
    // separator is added even when the folder already ends in one.
    EXPECT_EQ(RenderSequenzen::dateiname("/tmp/a", 0), "/tmp/a/frame_0000.png");
    EXPECT_EQ(RenderSequenzen::dateiname("/tmp/a/", 42), "/tmp/a//frame_0042.png");
    EXPECT_EQ(RenderSequenzen::dateiname("x", 10000), "x/frame_10000.png");
}
