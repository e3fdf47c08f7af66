/*
 * Checks the loan of the clipboard: a text is put there for a paste and the user's content is put
 * back afterwards. Loans may overlap; the content returns only with the last one handed back. If
 * someone else has copied in the meantime, that copy wins over the saved content.
 */
#include "Vokami/Fremdzugriff/AblageLeihe.h"
#include "Fakes/FakeZwischenablage.h"

#include <gtest/gtest.h>

namespace {
AblageInhalt bildUndText() {
    AblageInhalt i;
    // The explicit length fixes the byte count of the image data, so the array does not depend on
    // a terminating zero.
    i.formate = {{"image/png", QByteArray("\x89PNG bytes", 10)}, {"text/html", "<b>x</b>"}};
    return i;
}
} // namespace

TEST(AblageLeihe, GibtDenInhaltMitAllenFormatenZurueck) {
    FakeZwischenablage ablage;
    ablage.fremdKopiert(bildUndText());
    AblageLeihe leihe(ablage);
    ASSERT_TRUE(leihe.verleihe("Diktat"));
    EXPECT_EQ(ablage.text(), "Diktat");
    leihe.gibZurueck();
    // Compares the whole content, so losing the HTML or the image format would fail even if a text
    // came back.
    EXPECT_EQ(ablage.inhalt, bildUndText());
}

// Empty is a state to restore as well: the lent text must not stay behind.
TEST(AblageLeihe, LeereAblageBleibtLeer) {
    FakeZwischenablage ablage;
    AblageLeihe leihe(ablage);
    leihe.verleihe("Diktat");
    leihe.gibZurueck();
    EXPECT_TRUE(ablage.inhalt.leer());
}

TEST(AblageLeihe, KopieDesNutzersDazwischenBleibt) {
    FakeZwischenablage ablage;
    ablage.fremdKopiert(AblageInhalt::ausText("alt"));
    AblageLeihe leihe(ablage);
    leihe.verleihe("Diktat");
    ablage.fremdKopiert(AblageInhalt::ausText("neu vom Nutzer"));
    leihe.gibZurueck();
    EXPECT_EQ(ablage.text(), "neu vom Nutzer");
}

// The second loan finds the first loan's text on the clipboard and must not take it for the user's
// content. Two loans need two returns, and only the second restores.
TEST(AblageLeihe, UeberlappendeEinfuegungenGebenDasOriginalZurueck) {
    FakeZwischenablage ablage;
    ablage.fremdKopiert(AblageInhalt::ausText("Original"));
    AblageLeihe leihe(ablage);
    leihe.verleihe("erstes");
    leihe.verleihe("zweites");
    leihe.gibZurueck(); // the first paste's restore: the second is still pending
    EXPECT_EQ(ablage.text(), "zweites");
    leihe.gibZurueck();
    EXPECT_EQ(ablage.text(), "Original");
    EXPECT_EQ(leihe.ausstehend(), 0);
}

TEST(AblageLeihe, NutzerkopieZwischenUeberlappendenWirdDasNeueOriginal) {
    FakeZwischenablage ablage;
    ablage.fremdKopiert(AblageInhalt::ausText("Original"));
    AblageLeihe leihe(ablage);
    leihe.verleihe("erstes");
    ablage.fremdKopiert(AblageInhalt::ausText("Nutzer"));
    // This loan finds a foreign copy instead of "erstes", so it saves "Nutzer" as the content to
    // bring back.
    leihe.verleihe("zweites");
    leihe.gibZurueck();
    leihe.gibZurueck();
    EXPECT_EQ(ablage.text(), "Nutzer");
}

TEST(AblageLeihe, UeberlassenerTextBleibtTrotzAusstehenderRueckgabe) {
    FakeZwischenablage ablage;
    ablage.fremdKopiert(AblageInhalt::ausText("Original"));
    AblageLeihe leihe(ablage);
    leihe.verleihe("eingefuegt");
    // Text handed over for good replaces the loan, so the return still due must leave it alone.
    leihe.ueberlasse("bleibt");
    leihe.gibZurueck();
    EXPECT_EQ(ablage.text(), "bleibt");
}

TEST(AblageLeihe, ZuGrosserInhaltWirdNichtAngetastet) {
    FakeZwischenablage ablage;
    AblageInhalt gross = bildUndText();
    // Marks the content as not fully captured. It could not be restored, so the loan is refused
    // before the first write.
    gross.vollstaendig = false;
    ablage.fremdKopiert(gross);
    AblageLeihe leihe(ablage);
    EXPECT_FALSE(leihe.verleihe("Diktat"));
    EXPECT_EQ(ablage.inhalt, gross);
    EXPECT_EQ(ablage.geschrieben, 0);
}
