#include "Vokami/Agent/SichtbarerText.h"

#include <gtest/gtest.h>

TEST(SichtbarerText, SteuerzeichenWerdenSichtbar) {
    struct Fall {
        QString ein;
        QString aus;
    };
    const Fall faelle[] = {
        {"rm -rf ~/x\nzweite\tZeile\n", "rm -rf ~/x↵\nzweite⇥Zeile↵\n"},
        {QString("a") + QChar(0x1B) + "[2Jb", "a⟨U+001B⟩[2Jb"},
        {QString("x") + QChar(0x0D) + "y", "x⟨U+000D⟩y"},
        {QString("echo ") + QChar(0x202E) + "txt.exe", "echo ⟨U+202E⟩txt.exe"},
        {QString("a") + QChar(0x2066) + "b" + QChar(0x200B), "a⟨U+2066⟩b⟨U+200B⟩"},
        {QString("del") + QChar(0x7F), "del⟨U+007F⟩"},
        // Blank runs: one blank between words stays, a run shows each of its blanks.
        {"a b  c", "a b··c"},
        {QString("Name") + QString(70, u' ') + "(nur lesen)",
         "Name" + QString(70, u'·') + "(nur lesen)"},
        {"x" + QString(60, QChar(0x3000)) + "y", "x⟨U+3000×60⟩y"},
        {QString("A") + QChar(0x3000) + "B", QString("A") + QChar(0x3000) + "B"},
        {QString("a ") + QChar(0x00A0) + QChar(0x00A0) + "b", "a·⟨U+00A0×2⟩b"},
        // Letters that draw nothing.
        {QString("x") + QChar(0x3164) + QChar(0x2800) + "y", "x⟨U+3164⟩⟨U+2800⟩y"},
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
         "Neue Datei anlegen: „~/notiz.txt“?↵↵(nur lesen, es wird nichts geändert)"},
        {"a\r\nb\tc", "a⟨U+000D⟩↵b⇥c"},
        {QString("x") + QChar(0x2028) + "y", "x⟨U+2028⟩y"},
        {QString("e") + QChar(0x1B) + "[2J", "e⟨U+001B⟩[2J"},
        {"Grüße „Anna“ 😀", "Grüße „Anna“ 😀"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ein.toStdString());
        EXPECT_EQ(SichtbarerText::zeile(f.ein), f.aus);
        EXPECT_FALSE(SichtbarerText::zeile(f.ein).contains(u'\n'));
    }
}
