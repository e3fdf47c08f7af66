// Reference images of the diff panel: what the coordinator would show after a clean-up.
#include "Hilfen/BildVergleich.h"
#include "Hilfen/WortDiffAusgabe.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
// The size is rounded to whole pixels for the image, and the painter is given that rounded size so
// the panel fills it exactly. The fill is needed because a new QImage holds undefined pixels,
// which would show through wherever the panel is not opaque.
QImage maleDiff(const QList<WortDiff::Segment>& s, bool solide) {
    QImage bild(DiffBoxMaler::groesse(s).toSize(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    DiffBoxMaler::male(p, QSizeF(bild.size()), s, DiffBoxMaler::akzent(), solide);
    return bild;
}
} // namespace

TEST(DiffBilder, Panel) {
    // Set before anything is drawn, so that texts taken from Texte do not vary with the machine's
    // language.
    Texte::setzeSprache(QStringLiteral("de"));
    const auto kurz = WortDiff::kompakt(
        WortDiff::vergleiche("also ich glaube das ist gut", "Ich glaube, das ist gut."), 3);
    const auto lang = WortDiff::kompakt(
        WortDiff::vergleiche(
            "ähm also wir treffen uns morgen um zehn uhr im büro und dann besprechen wir "
            "das projekt mit dem kunden und danach gehen wir vielleicht noch essen wenn "
            "zeit ist und das wetter mitspielt sonst bleiben wir eben drinnen",
            "Wir treffen uns morgen um 10 Uhr im Büro und besprechen dann das Projekt mit "
            "dem Kunden. Danach gehen wir vielleicht noch essen, wenn Zeit ist und das Wetter "
            "mitspielt, sonst bleiben wir drinnen."),
        3);
    struct Fall {
        const char* name;
        QList<WortDiff::Segment> segmente;
        bool solide;
    };
    // The name also tells BildVergleich which reference is meant. The first and last case share
    // their segments, so only solide can make their images differ.
    const Fall faelle[] = {
        {"diff-kurz", kurz, true},
        {"diff-lang", lang, true},
        {"diff-durchscheinend", kurz, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto e = BildVergleich::pruefe(maleDiff(f.segmente, f.solide), f.name);
        EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
    }
}

// One letter tests the lower limits, 400 words the upper ones.
TEST(DiffBilder, GroesseHatUntergrenzeUndWaechstMitText) {
    const QSizeF klein = DiffBoxMaler::groesse({{"a", WortDiff::Art::eingefuegt}});
    EXPECT_GE(klein.width(), 320);
    EXPECT_GE(klein.height(), 120);
    QList<WortDiff::Segment> viel;
    // Insertions and removals alternate, starting with an insertion, so no two neighbours are of
    // the same kind.
    for (int i = 0; i < 400; ++i)
        viel.append({QStringLiteral("wort%1").arg(i),
                     i % 2 ? WortDiff::Art::entfernt : WortDiff::Art::eingefuegt});
    const QSizeF gross = DiffBoxMaler::groesse(viel);
    // The width must be exactly 620, however many words there are; the height must stay below a
    // sum that comes to 366, of which twelve lines of 18 make up 216.
    EXPECT_EQ(gross.width(), 520 + 100);
    // Twelve lines at most, however long the diff.
    EXPECT_LT(gross.height(), 100 + 14 + 16 + 6 + 12 * 18 + 14);
}
