#include "Plattform/X11/X11Tastentabelle.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <gtest/gtest.h>

#include <set>

using namespace X11Tastentabelle;

TEST(X11Tastentabelle, BekannteTasten) {
    struct Fall {
        int x11;
        qint64 code;
    };
    // X11 keycodes of the evdev rules (evdev + 8).
    constexpr Fall faelle[] = {
        {37, 59},  {105, 62}, {50, 56},   {62, 60},   {64, 58},  {108, 61}, {133, 55},
        {134, 54}, {66, 57},  {46, 37},   {38, 0},    {9, 53},   {36, 36},  {23, 48},
        {65, 49},  {22, 51},  {67, 122},  {71, 96},   {95, 103}, {96, 111}, {191, 105},
        {19, 29},  {10, 18},  {111, 126}, {119, 117},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.x11);
        EXPECT_EQ(virtuellerCode(f.x11), f.code);
        EXPECT_EQ(x11Keycode(f.code), f.x11);
    }
}

TEST(X11Tastentabelle, TastenOhneGegenstueckBekommenEigeneCodes) {
    // Print (evdev 99), Scroll Lock (70), Pause (119).
    for (int evdev : {99, 70, 119}) {
        SCOPED_TRACE(evdev);
        EXPECT_EQ(virtuellerCode(evdev + 8), eigenerBereich + evdev);
        EXPECT_EQ(x11Keycode(eigenerBereich + evdev), evdev + 8);
    }
    // A key that has a virtual code is not reachable under its own-range code.
    EXPECT_EQ(x11Keycode(eigenerBereich + 29), 0);
}

TEST(X11Tastentabelle, JederKeycodeHinUndZurueck) {
    std::set<qint64> codes;
    for (int kc = 8; kc < 256; ++kc) {
        const qint64 code = virtuellerCode(kc);
        EXPECT_TRUE(codes.insert(code).second) << "doppelt: " << code;
        EXPECT_EQ(x11Keycode(code), kc) << code;
    }
}

TEST(X11Tastentabelle, Grenzen) {
    EXPECT_EQ(virtuellerCode(7), -1);
    EXPECT_EQ(virtuellerCode(256), -1);
    EXPECT_EQ(x11Keycode(-1), 0);
    EXPECT_EQ(x11Keycode(63), 0); // fn never reaches X
    EXPECT_EQ(x11Keycode(52), 0);
    EXPECT_EQ(x11Keycode(eigenerBereich + 248), 0);
}

// Every key the key names know, fn aside, exists on a Linux keyboard.
TEST(X11Tastentabelle, AlleBenanntenTastenHabenEineTaste) {
    for (quint16 code = 0; code < 128; ++code) {
        const QString unbekannt = QStringLiteral("Taste %1").arg(code);
        const bool benannt =
            Tastennamen::name(code, false) != unbekannt || Tastennamen::zeichen(code) != unbekannt;
        if (benannt && code != 63) {
            EXPECT_NE(x11Keycode(code), 0) << code;
        }
    }
}
