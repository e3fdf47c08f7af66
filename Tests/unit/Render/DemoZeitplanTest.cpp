// The demo film's timing, against the film's own tables (120 frames).
#include "Vokami/Render/DemoZeitplan.h"
#include "Vokami/Render/DemoScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests take only the film's tables from here (grenzen, schritte, antwort); the frame under
// test goes to DemoZeitplan separately.
const DemoScene film = DemoScene::film(0, 120);

DemoZeitplan::Stelle stelle(int frame) {
    const auto s = DemoZeitplan::stelle(frame, 120, film.grenzen);
    EXPECT_TRUE(s) << frame;
    return s.value_or(DemoZeitplan::Stelle{-1, 0});
}

// A whole number divided by 1000 is the same double as the three-digit literal, so the tables can
// be compared with EXPECT_EQ.
double gerundet(double x) {
    return std::round(x * 1000) / 1000;
}

} // namespace

// Scene 3 shows how the values come about. It has 24 frames from 72 on, so frame 73 is 1/24 in,
// and over a fade of one tenth that is 0.417. Frame 95 is at 23/24, 0.583 into the last tenth,
// where a smoothstep has taken 0.624 away and 0.376 is left.
TEST(DemoZeitplan, SzeneUndDeckkraftUeberDenFilm) {
    // Frames with a fade; all others of a scene are fully opaque.
    const std::map<int, double> blenden = {
        {0, 0},      {1, 0.694},  {13, 0.998},  {14, 0.189}, {15, 0.208}, {16, 0.556}, {17, 0.903},
        {41, 0.859}, {42, 0.376}, {43, 0.014},  {44, 0.278}, {45, 0.625}, {46, 0.972}, {70, 0.777},
        {71, 0.278}, {72, 0},     {73, 0.417},  {74, 0.833}, {94, 0.926}, {95, 0.376}, {96, 0},
        {97, 0.417}, {98, 0.833}, {118, 0.926}, {119, 0.376}};
    for (int f = 0; f < 120; ++f) {
        SCOPED_TRACE(f);
        const auto s = stelle(f);
        const int erwartet = f < 15 ? 0 : f < 44 ? 1 : f < 72 ? 2 : f < 96 ? 3 : 4;
        EXPECT_EQ(s.szene, erwartet);
        const auto b = blenden.find(f);
        EXPECT_EQ(gerundet(DemoZeitplan::deckkraft(s.lokal)), b == blenden.end() ? 1.0 : b->second);
    }
}

TEST(DemoZeitplan, KeineSzeneAusserhalbDesFilms) {
    struct Fall {
        qint64 frame, total;
    };
    // The end is exclusive: frame 120 of 120 belongs to no scene. A total of 0 has no progress at
    // all, whatever the frame's sign.
    for (const Fall f :
         {Fall{120, 120}, Fall{130, 120}, Fall{-1, 120}, Fall{0, 0}, Fall{5, 0}, Fall{-5, 0}}) {
        SCOPED_TRACE(testing::Message() << f.frame << "/" << f.total);
        EXPECT_FALSE(DemoZeitplan::stelle(f.frame, f.total, film.grenzen));
    }
    // Fewer than six boundaries: nothing shows.
    EXPECT_FALSE(DemoZeitplan::stelle(5, 120, {0, 0.5, 1}));
    // A negative frame of a negative total is a positive progress.
    const auto a = DemoZeitplan::stelle(-30, -120, film.grenzen);
    // Both quotients are exactly 0.25, so the local positions can be compared without a tolerance.
    const auto b = DemoZeitplan::stelle(30, 120, film.grenzen);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->szene, b->szene);
    EXPECT_EQ(a->lokal, b->lokal);
}

TEST(DemoZeitplan, WoerterSatzUndPlakat) {
    // Indexed by frame - 15. A word takes about one and a half frames, so some counts last two
    // frames and none is skipped; from frame 31 on all ten words show.
    const int woerter[] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 9};
    for (int f = 15; f <= 43; ++f) {
        SCOPED_TRACE(f);
        const double l = stelle(f).lokal;
        EXPECT_EQ(DemoZeitplan::gezeigteWoerter(l, 10), f <= 30 ? woerter[f - 15] : 10);
    }
    struct Fall {
        int frame;
        bool fertig;
        double satz, plakat;
    };
    // The sentence starts first and the poster follows while it is still fading in: at frame 36
    // they stand at 0.708 and 0.135.
    const Fall faelle[] = {{33, false, 0, 0},        {34, true, 0.058, 0},     {35, true, 0.345, 0},
                           {36, true, 0.708, 0.135}, {37, true, 0.967, 0.497}, {38, true, 1, 0.860},
                           {39, true, 1, 1}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.frame);
        const double l = stelle(f.frame).lokal;
        EXPECT_EQ(DemoZeitplan::fertig(l), f.fertig);
        EXPECT_EQ(gerundet(DemoZeitplan::satzDeckkraft(l)), f.satz);
        EXPECT_EQ(gerundet(DemoZeitplan::plakatDeckkraft(l)), f.plakat);
    }
    // Exactly at a word's threshold it is shown already; no words, no crash.
    EXPECT_EQ(DemoZeitplan::gezeigteWoerter(0.055, 10), 1);
    EXPECT_EQ(DemoZeitplan::gezeigteWoerter(0.44, 10), 8);
    EXPECT_EQ(DemoZeitplan::gezeigteWoerter(0.9, 0), 0);
    // The limit itself does not count as finished yet.
    EXPECT_FALSE(DemoZeitplan::fertig(0.66));
}

TEST(DemoZeitplan, SchritteUndGetippteZeichen) {
    // The typed counts below depend on this length; another answer text needs a new table.
    EXPECT_EQ(DemoZeitplan::zeichenZahl(film.antwort), 76);
    struct Fall {
        int frame;
        int schritte, zeichen;
        bool glueht;
    };
    // Typing waits for the fourth step (frame 60) and is slow at both ends: 2 characters in frame
    // 61, 12 more in frame 65, 2 in frame 70. The glow ends in the frame that completes the text.
    const Fall faelle[] = {
        {44, 0, 0, true},  {50, 0, 0, true},   {51, 1, 0, true},  {53, 1, 0, true},
        {54, 2, 0, true},  {57, 3, 0, true},   {59, 3, 0, true},  {60, 4, 0, true},
        {61, 4, 2, true},  {62, 4, 8, true},   {63, 4, 17, true}, {64, 4, 28, true},
        {65, 4, 40, true}, {66, 4, 51, true},  {67, 4, 61, true}, {68, 4, 69, true},
        {69, 4, 74, true}, {70, 4, 76, false}, {71, 4, 76, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.frame);
        const double l = stelle(f.frame).lokal;
        EXPECT_EQ(DemoZeitplan::gezeigteSchritte(l, film.schritte.size()), f.schritte);
        const QString getippt = DemoZeitplan::getippt(film.antwort, l);
        EXPECT_EQ(DemoZeitplan::zeichenZahl(getippt), f.zeichen);
        EXPECT_TRUE(film.antwort.startsWith(getippt));
        EXPECT_EQ(DemoZeitplan::glueht(l), f.glueht);
    }
    EXPECT_EQ(DemoZeitplan::getippt(film.antwort, stelle(61).lokal), "Do");
    EXPECT_EQ(DemoZeitplan::gezeigteSchritte(0.36, 4), 1); // 1.9999999999999998 is cut to 1
    EXPECT_EQ(DemoZeitplan::gezeigteSchritte(0.0, 4), 0);
}

TEST(DemoZeitplan, ZeichenWerdenNieZerteilt) {
    // "e" with a combining accent, and a family emoji joined by zero-width joiners.
    const QString text = QStringLiteral("ae\u0301b\U0001F468\u200D\U0001F469\u200D\U0001F467c");
    // Five visible characters in 13 UTF-16 units, 8 of them the family; cutting by QString index
    // could split it.
    EXPECT_EQ(DemoZeitplan::zeichenZahl(text), 5);
    const QStringList anfaenge = {
        "",  "a", "ae\u0301", "ae\u0301b", "ae\u0301b\U0001F468\u200D\U0001F469\u200D\U0001F467",
        text};
    for (int n = 0; n < anfaenge.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(DemoZeitplan::zeichenAnfang(text, n), anfaenge[n]);
    }
    // Counts outside the text are clamped to the whole text or to nothing.
    EXPECT_EQ(DemoZeitplan::zeichenAnfang(text, 99), text);
    EXPECT_EQ(DemoZeitplan::zeichenAnfang(text, -1), "");
}

TEST(DemoZeitplan, ServerSchnitt) {
    // Frame 84 is 12 of 24 frames into the scene, exactly 0.5, and the connection only holds after
    // that point.
    EXPECT_FALSE(DemoZeitplan::verbunden(stelle(84).lokal));
    struct Fall {
        int frame;
        double deckkraft;
    };
    for (const Fall f :
         {Fall{85, 0.11}, Fall{86, 0.38}, Fall{87, 0.68}, Fall{88, 0.93}, Fall{89, 1}}) {
        SCOPED_TRACE(f.frame);
        const double l = stelle(f.frame).lokal;
        EXPECT_TRUE(DemoZeitplan::verbunden(l));
        // The table has two decimals, so rounding alone can be off by up to 0.005.
        EXPECT_NEAR(DemoZeitplan::werkzeugDeckkraft(l), f.deckkraft, 0.006);
    }
    EXPECT_FALSE(DemoZeitplan::verbunden(0.5));
    EXPECT_EQ(DemoZeitplan::werkzeugDeckkraft(0.6), 0.5);
}
