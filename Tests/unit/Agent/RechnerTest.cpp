/*
 * Checks the calculator in two steps: werte turns an expression into an optional double,
 * formatiere turns a double into text. Malformed input and division by zero end in the first step
 * without a value, while a result too large for a double passes it and becomes an error text in
 * the second.
 */
#include "VokamiCore/Agent/Rechner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RechenFall {
    const char* eingabe;
    const char* erwartet; // nullptr: invalid
};

// Comma and point both work as decimal mark, so "1.000" is 1. "8-2-1" and "8/2/2" pin grouping
// from the left; from the right they would give 7 and 8.
constexpr RechenFall rechenFaelle[] = {
    {"950+720+1180", "2850"},
    {"950 + 720 + 1180 €", "2850"},
    {"2+3*4", "14"},
    {"(2+3)*4", "20"},
    {"-2*3", "-6"},
    {"2*-3", "-6"},
    {"--3", "3"},
    {"-(1+2)", "-3"},
    {"+4", "4"},
    {"1,5*2", "3"},
    {"10/4", "2.50"},
    {"10/3", "3.33"},
    {"1,5+1", "2.50"},
    {"1.000", "1"},
    {"-0*1", "0"},
    {"8-2-1", "5"},
    {"8/2/2", "2"},
    {"1.000,50", nullptr},
    {"5/0", nullptr},
    {"5/(2-2)", nullptr},
    {"(1+2", nullptr},
    {"1+", nullptr},
    {"2(3)", nullptr},
    {"", nullptr},
    {"abc", nullptr},
    {"7%", nullptr},
    {"3^2", nullptr},
    {"1\t+1", nullptr},
    {"$5", nullptr},
    {"٣+1", nullptr}, // other digits are numeric but do not parse
    {"½", nullptr},
};

} // namespace

TEST(Rechner, Tabelle) {
    for (const auto& f : rechenFaelle) {
        SCOPED_TRACE(f.eingabe);
        const auto wert = Rechner::werte(QString::fromUtf8(f.eingabe));
        if (!f.erwartet) {
            EXPECT_FALSE(wert.has_value()) << *wert;
            continue;
        }
        ASSERT_TRUE(wert.has_value());
        EXPECT_EQ(Rechner::formatiere(*wert).toStdString(), f.erwartet);
    }
}

// Values outside the 64-bit range never go through an integer conversion.
TEST(Rechner, GrosseUndNichtEndlicheWerte) {
    EXPECT_EQ(Rechner::formatiere(1e20), "100000000000000000000");
    // This is the smallest signed 64-bit value; the next line takes 2^63, one above the largest.
    EXPECT_EQ(Rechner::formatiere(-9223372036854775808.0), "-9223372036854775808");
    EXPECT_EQ(Rechner::formatiere(9223372036854775808.0), "9223372036854775808");
    // Each factor is finite, about 1e300, but the product of about 1e600 exceeds the double range
    // and becomes infinite.
    const auto riesig = Rechner::werte(QString(300, u'9') + "*" + QString(300, u'9'));
    ASSERT_TRUE(riesig.has_value());
    EXPECT_EQ(Rechner::formatiere(*riesig), "Fehler: Ergebnis außerhalb des Zahlenbereichs");
    EXPECT_EQ(Rechner::formatiere(std::numeric_limits<double>::quiet_NaN()),
              "Fehler: Ergebnis außerhalb des Zahlenbereichs");
    EXPECT_EQ(Rechner::formatiere(2.5), "2.50");
}
