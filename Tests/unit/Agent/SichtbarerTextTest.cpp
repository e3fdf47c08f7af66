#include "Vokami/Agent/SichtbarerText.h"

#include <gtest/gtest.h>

TEST(SichtbarerText, SteuerzeichenWerdenSichtbar) {
    struct Fall {
        QString ein;
        QString aus;
    };
    const Fall faelle[] = {
        {"rm -rf ~/x\nzweite\tZeile", "rm -rf ~/x\nzweite\tZeile"},
        {QString("a") + QChar(0x1B) + "[2Jb", "a␛[2Jb"},
        {QString("x") + QChar(0x0D) + "y", "x␍y"},
        {QString("echo ") + QChar(0x202E) + "txt.exe", "echo ⟨U+202E⟩txt.exe"},
        {QString("a") + QChar(0x2066) + "b" + QChar(0x200B), "a⟨U+2066⟩b⟨U+200B⟩"},
        {QString("del") + QChar(0x7F), "del␡"},
        {"Grüße „Anna“ 😀", "Grüße „Anna“ 😀"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ein.toStdString());
        EXPECT_EQ(SichtbarerText::aus(f.ein), f.aus);
    }
}
