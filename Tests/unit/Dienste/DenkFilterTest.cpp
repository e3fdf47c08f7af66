/*
 * Feeds answers piece by piece into a filter that removes reasoning blocks, and compares the
 * joined output with GroqChat cleaning the whole text at once. The filter remembers open tags and
 * held-back characters between calls, so one object serves one answer and beende() has to follow
 * the last piece.
 */
#include "VokamiCore/Dienste/DenkFilter.h"
#include "VokamiCore/Dienste/GroqChat.h"

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {
QString gefiltert(const QStringList& teile) {
    DenkFilter f;
    QString aus;
    for (const QString& t : teile)
        aus += f.fuettere(t);
    // Text such as "<thin" at the end is held back as a possible tag and comes out only here.
    return aus + f.beende();
}
} // namespace

// However the answer is cut into chunks, the increments joined are its clean text: the
// pipeline types the increments and relies on them adding up.
TEST(DenkFilter, JedeZerlegungErgibtDenSauberenText) {
    const QStringList antworten = {
        "Hallo Welt",
        "<think>a</think>Hallo",
        "Ja <THINKING>x</THINKING> gut",
        "a < b und <br> und <t",
        "vor<think>offen bis zum Ende",
        "<thought>x<think>y</thought>z</think>w",
        "a</think>b<reasoning>c</reasoning>d",
        "<think>a</think><thinking>b</thinking>Text<thought>c",
        "Ende mit <thin",
        "ö<think>😀</think>ü",
    };
    for (const QString& text : antworten) {
        SCOPED_TRACE(text.toStdString());
        const QString sauber = GroqChat::ohneDenkenRohtext(text);
        QStringList zeichenweise;
        // Splitting by QChar also separates the two halves of the emoji, so they arrive in
        // different calls.
        for (const QChar c : text)
            zeichenweise << QString(c);
        EXPECT_EQ(gefiltert(zeichenweise), sauber);
        // Both ends are included, so one of the two pieces is empty at the first and last cut.
        for (qsizetype schnitt = 0; schnitt <= text.size(); ++schnitt)
            EXPECT_EQ(gefiltert({text.left(schnitt), text.mid(schnitt)}), sauber) << schnitt;
    }
}

TEST(DenkFilter, HaeltNurEinenMoeglichenTagAnfangZurueck) {
    DenkFilter f;
    EXPECT_EQ(f.fuettere("Gut <"), "Gut ");
    EXPECT_EQ(f.fuettere("TH"), "");
    EXPECT_EQ(f.fuettere("x"), "<THx"); // "<THx" opens no tag
    // The space can be released at once, while "<thought" waits until ">" makes it a tag.
    EXPECT_EQ(f.fuettere(" <thought"), " ");
    EXPECT_EQ(f.fuettere(">geheim"), "");
    EXPECT_EQ(f.beende(), "");
    // The received text keeps everything, including the reasoning that was never passed on.
    EXPECT_EQ(f.empfangen(), "Gut <THx <thought>geheim");
}
