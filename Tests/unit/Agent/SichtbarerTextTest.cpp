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

// In a running text nothing starts a line of its own: a name the model chose cannot add
// lines to a question.
TEST(SichtbarerText, ZeileZeigtUmbruecheAlsZeichen) {
    struct Fall {
        QString ein;
        QString aus;
    };
    const Fall faelle[] = {
        {"Neue Datei anlegen: „~/notiz.txt“?\n\n(nur lesen, es wird nichts geändert)",
         "Neue Datei anlegen: „~/notiz.txt“?␊␊(nur lesen, es wird nichts geändert)"},
        {"a\r\nb\tc", "a␍␊b␉c"},
        {QString("x") + QChar(0x2028) + "y", "x⟨U+2028⟩y"},
        {QString("e") + QChar(0x1B) + "[2J", "e␛[2J"},
        {"Grüße „Anna“ 😀", "Grüße „Anna“ 😀"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ein.toStdString());
        EXPECT_EQ(SichtbarerText::zeile(f.ein), f.aus);
        EXPECT_FALSE(SichtbarerText::zeile(f.ein).contains(u'\n'));
    }
}
