/*
 * Checks the comparison of version numbers and the reduction of a service address to its root.
 * Versions are compared piece by piece as numbers, and a table fixes the results for odd input.
 */
#include "VokamiCore/Aktualisierung/Updater.h"

#include <gtest/gtest.h>

namespace {

struct VersionsFall {
    const char* a;
    const char* b;
    bool neuer;
};

// Numbers, not text, are compared: 10 beats 9 in "1.10" against "1.9". Missing pieces count as 0,
// and so do unreadable ones such as "0-beta", which makes "1.0" and "1.0-beta" equal.
constexpr VersionsFall versionsFaelle[] = {
    {"1.10", "1.9", true},
    {"1.2", "1.2.0", false},
    {"1.2.0", "1.2", false},
    {"1.2.1", "1.2", true},
    {"0", "0", false},
    {"2.0-beta", "1.9", true},
    {"1.0", "1.0-beta", false},
    {"+1", "0.9", true}, // an optional sign is part of a number
    {"1", "+1", false},
    {"-1", "0", false},
    {"", "", false},
    {"1", "", true}, // "" reads as 0
    {"", "0.0.1", false},
    {"1..2", "1.2", false}, // empty pieces dropped
    {"1..3", "1.2", true},
    {"1.2.", "1.2", false},
    {"x2", "0", false},
    {"9223372036854775807", "9223372036854775806", true},
    {"9223372036854775808", "1", false}, // overflows int64: counts as 0
    {"1.99999999999999999999", "1.1", false},
    {" 2", "1", false}, // blanks make no number
};

TEST(Versionsvergleich, Tabelle) {
    for (const auto& f : versionsFaelle) {
        SCOPED_TRACE(std::string(f.a) + " vs " + f.b);
        EXPECT_EQ(Updater::istNeuer(QString::fromLatin1(f.a), QString::fromLatin1(f.b)), f.neuer);
    }
}

TEST(Versionsvergleich, WurzelIstDerUrsprungDerBasis) {
    // The path is dropped and replaced by "/"; scheme, host and an explicit port stay.
    EXPECT_EQ(Updater::wurzel(QUrl(QStringLiteral("https://api.vokami.app/openai/v1"))).toString(),
              QStringLiteral("https://api.vokami.app/"));
    EXPECT_EQ(Updater::wurzel(QUrl(QStringLiteral("http://127.0.0.1:4711/x/y"))).toString(),
              QStringLiteral("http://127.0.0.1:4711/"));
}

} // namespace
