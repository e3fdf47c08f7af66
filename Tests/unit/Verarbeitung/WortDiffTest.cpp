/*
 * Checks the word diff between a raw text and its result, from splitting into words to the
 * shortened form for display. vergleiche yields runs of equal, removed and inserted words;
 * hatAenderungen and kompakt then work on such a list, while istPraktischGleich and zuGross take
 * the two texts themselves. The functions hold no state, so the tests can run in any order.
 */
#include "VokamiCore/Verarbeitung/WortDiff.h"
#include "Hilfen/WortDiffAusgabe.h"

#include <gtest/gtest.h>

using WortDiff::Segment;

namespace {
// Short names for equal, removed and inserted keep the tables below readable.
const WortDiff::Art G = WortDiff::Art::gleich;
const WortDiff::Art E = WortDiff::Art::entfernt;
const WortDiff::Art I = WortDiff::Art::eingefuegt;

// Builds n different words joined by blanks: "a%1" with n = 3 gives "a0 a1 a2". The pattern has to
// contain %1 for the words to differ.
QString wiederhole(const QString& muster, int n) {
    QStringList teile;
    for (int i = 0; i < n; ++i)
        teile << muster.arg(i);
    return teile.join(' ');
}
} // namespace

TEST(WortDiff, Segmente) {
    struct Fall {
        const char* roh;
        const char* ergebnis;
        QList<Segment> erwartet;
    };
    // Neighbouring words of one kind form a single run joined by single blanks, whatever
    // whitespace stood between them; texts of whitespace alone give no runs. Case and punctuation
    // count, so "heim." and "heim" are a removal and an insertion. For "a b" against "c a" the
    // shared "a" is kept, with "c" inserted before it and "b" removed after it.
    const Fall faelle[] = {
        {"", "", {}},
        {" \t\n", "  ", {}},
        {"", "a b", {{"a b", I}}},
        {"a b", "", {{"a b", E}}},
        {"a b", "c d", {{"a b", E}, {"c d", I}}},
        {"x a y", "x b y", {{"x", G}, {"a", E}, {"b", I}, {"y", G}}},
        {"a b", "c a", {{"c", I}, {"a", G}, {"b", E}}},
        {"  a\tb\n\nc ", "a b\r\nc", {{"a b c", G}}},
        {"ich gehe heim.",
         "Ich gehe heim",
         {{"ich", E}, {"Ich", I}, {"gehe", G}, {"heim.", E}, {"heim", I}}},
        // A change inside a shared start: removal first, insertion after it.
        {"a b c d", "a b x y d", {{"a b", G}, {"c", E}, {"x y", I}, {"d", G}}},
        // No-break space and ideographic space separate words too.
        {"a\u00A0b\u3000c", "a b c", {{"a b c", G}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.roh) + " | " + f.ergebnis);
        const auto ist =
            WortDiff::vergleiche(QString::fromUtf8(f.roh), QString::fromUtf8(f.ergebnis));
        EXPECT_EQ(ist, f.erwartet);
    }
}

// The same letter can be one code point or a base letter plus a combining accent. Both spellings
// have to match, or text that looks identical would show as changed.
TEST(WortDiff, KanonischGleicheWoerterSindGleich) {
    const QString zusammen = QStringLiteral("Caf\u00E9 ol\u00E9");
    const QString zerlegt = QStringLiteral("Cafe\u0301 ole\u0301");
    const auto s = WortDiff::vergleiche(zusammen, zerlegt);
    // Stops the test here if the count is wrong, because s[0] is read next.
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].art, G);
    EXPECT_EQ(s[0].text, zusammen); // the raw side's spelling is kept
    EXPECT_TRUE(WortDiff::istPraktischGleich(zusammen, "  " + zerlegt + "\n"));
}

// Reading the unchanged and removed runs gives the raw words, the unchanged and inserted
// runs the result words; neighbours never share a kind.
TEST(WortDiff, InvariantenBeiGemischtenTexten) {
    // The pair mixes the kinds of change: altered case, added punctuation, a replaced word, a
    // dropped "faulen" and an added "dann".
    const QString roh = "der schnelle braune Fuchs springt über den faulen Hund und läuft weg";
    const QString erg = "Der schnelle, braune Fuchs sprang über den Hund und rannte dann weg.";
    const auto s = WortDiff::vergleiche(roh, erg);
    QStringList r, e;
    for (qsizetype k = 0; k < s.size(); ++k) {
        EXPECT_FALSE(s[k].text.isEmpty());
        if (k > 0) {
            EXPECT_NE(s[k].art, s[k - 1].art);
            // A removal directly after an insertion would break the fixed order, in which a
            // replaced spot shows the old words first.
            if (s[k].art == E) {
                EXPECT_NE(s[k - 1].art, I);
            }
        }
        if (s[k].art != I) r << s[k].text;
        if (s[k].art != E) e << s[k].text;
    }
    // A run may hold several words, so both sides are joined before comparing. Going through
    // woerter evens out the whitespace of the original text.
    EXPECT_EQ(r.join(' '), WortDiff::woerter(roh).join(' '));
    EXPECT_EQ(e.join(' '), WortDiff::woerter(erg).join(' '));
    EXPECT_TRUE(WortDiff::hatAenderungen(s));
}

// Only the kinds of the runs matter, not their text; an empty list counts as unchanged.
TEST(WortDiff, HatAenderungen) {
    EXPECT_FALSE(WortDiff::hatAenderungen({}));
    EXPECT_FALSE(WortDiff::hatAenderungen({{"a b", G}}));
    EXPECT_TRUE(WortDiff::hatAenderungen({{"a", G}, {"b", I}}));
    EXPECT_TRUE(WortDiff::hatAenderungen({{"b", E}}));
}

// Amount and kind of whitespace are ignored, but a missing word boundary, a changed case or an
// added full stop still makes the texts different.
TEST(WortDiff, IstPraktischGleich) {
    struct Fall {
        const char* a;
        const char* b;
        bool gleich;
    };
    const Fall faelle[] = {
        {"Hallo Welt", " Hallo\t\tWelt\n", true}, {"", "   \n", true},
        {"Hallo Welt", "hallo Welt", false},      {"Hallo Welt", "Hallo Welt.", false},
        {"HalloWelt", "Hallo Welt", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.a) + " | " + f.b);
        EXPECT_EQ(WortDiff::istPraktischGleich(QString::fromUtf8(f.a), QString::fromUtf8(f.b)),
                  f.gleich);
    }
}

// With 3 words of context, an equal run between two changes is cut only above 3 + 1 + 3 = 7 words,
// as the ellipsis would otherwise replace a single word at most. From eight words, "4 5" goes. At
// the outer ends the limit is 3 + 1 = 4: a first run keeps its last three words, a last run its
// first three. Without a change nothing is cut.
TEST(WortDiff, Kompakt) {
    const QString sieben = "1 2 3 4 5 6 7";
    const QString acht = "1 2 3 4 5 6 7 8";
    struct Fall {
        const char* name;
        QList<Segment> ein;
        QList<Segment> aus;
    };
    const Fall faelle[] = {
        {"leer", {}, {}},
        {"ohne Änderung bleibt ganz", {{acht + " 9 10", G}}, {{acht + " 9 10", G}}},
        {"Mitte mit 7 Wörtern bleibt",
         {{"x", I}, {sieben, G}, {"y", E}},
         {{"x", I}, {sieben, G}, {"y", E}}},
        {"Mitte mit 8 Wörtern wird gekürzt",
         {{"x", I}, {acht, G}, {"y", E}},
         {{"x", I}, {"1 2 3 \u2026 6 7 8", G}, {"y", E}}},
        {"Anfang 4 bleibt, Ende 4 bleibt",
         {{"1 2 3 4", G}, {"x", E}, {"1 2 3 4", G}},
         {{"1 2 3 4", G}, {"x", E}, {"1 2 3 4", G}}},
        {"Anfang 5 und Ende 5 werden gekürzt",
         {{"1 2 3 4 5", G}, {"x", E}, {"y", I}, {"1 2 3 4 5", G}},
         {{"\u2026 3 4 5", G}, {"x", E}, {"y", I}, {"1 2 3 \u2026", G}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto aus = WortDiff::kompakt(f.ein, 3);
        EXPECT_EQ(aus, f.aus);
        // Shortening rewrites the text inside a run, so each case has to return as many runs as it
        // was given.
        EXPECT_EQ(aus.size(), f.ein.size());
    }
}

// Above the cell cap the comparison is refused instead of allocating a huge table; the
// panel then has nothing to show. Just below it the diff is still computed.
TEST(WortDiff, ZellenGrenze) {
    // 2000 by 2000 words make 4,000,000 pairs and are still accepted; one more word makes
    // 4,002,000 and is refused. The two texts share no word, so the accepted diff is one removal
    // followed by one insertion.
    const QString a2000 = wiederhole("a%1", 2000);
    const QString b2000 = wiederhole("b%1", 2000);
    EXPECT_FALSE(WortDiff::zuGross(a2000, b2000));
    const auto s = WortDiff::vergleiche(a2000, b2000);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].art, E);
    EXPECT_EQ(s[1].art, I);

    const QString b2001 = wiederhole("b%1", 2001);
    EXPECT_TRUE(WortDiff::zuGross(a2000, b2001));
    const auto gross = WortDiff::vergleiche(a2000, b2001);
    EXPECT_TRUE(gross.isEmpty());
    // A refusal looks like an unchanged text to hatAenderungen, so zuGross is what tells the two
    // apart.
    EXPECT_FALSE(WortDiff::hatAenderungen(gross));
}
