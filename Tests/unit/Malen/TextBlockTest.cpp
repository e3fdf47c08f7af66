// A line break in a text block's text starts a line; where the block is cut to fewer lines
// the break becomes a space, never nothing.
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Malen/Schrift.h"

#include <gtest/gtest.h>

namespace {

TextBlock::Optionen optionen(double breite, int zeilen) {
    TextBlock::Optionen o;
    o.maxBreite = breite;
    o.maxZeilen = zeilen;
    return o;
}

double breite(const QString& text, int zeilen = 0) {
    return TextBlock(text, Schrift::system(14), optionen(1e6, zeilen)).groesse().width();
}

} // namespace

TEST(TextBlock, ZeilenumbruchBleibtSichtbar) {
    const QFont f = Schrift::system(14);
    const QString text = QStringLiteral("Nordbahn\nDer Zug fährt");
    const TextBlock zwei(text, f, optionen(1e6, 0));
    EXPECT_EQ(zwei.zeilen(), 2);
    EXPECT_EQ(zwei.groesse().width(), breite(QStringLiteral("Der Zug fährt")));
    EXPECT_EQ(TextBlock(QStringLiteral("Nordbahn\n\nDer Zug"), f, optionen(1e6, 0)).zeilen(), 3);

    // Cut to one line: the break reads as a space before the ellipsis.
    const TextBlock eine(text, f, optionen(1e6, 1));
    EXPECT_EQ(eine.zeilen(), 1);
    EXPECT_EQ(eine.groesse().width(), breite(QStringLiteral("Nordbahn Der Zug fährt…")));
    // Cut inside the second of three lines: the first stays a line of its own.
    const TextBlock teil(QStringLiteral("Eins\nZwei\nDrei"), f, optionen(1e6, 2));
    EXPECT_EQ(teil.zeilen(), 2);
    EXPECT_EQ(teil.groesse().width(), breite(QStringLiteral("Zwei Drei…")));
}
