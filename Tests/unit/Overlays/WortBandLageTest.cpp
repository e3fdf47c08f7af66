// The live band lays its words out once per frame: while words enter, leave, change and
// the row scrolls, no word's ink reaches another's, each keeps a gap, the coloured newest
// words included, and when everything has settled the row is the standing one.
#include "Hilfen/StehendeWoerter.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/NotchInselMaler.h"
#include "Vokami/Overlays/Live/WortBand.h"
#include "Vokami/Overlays/Live/WortBandVerlauf.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Empty border in pixels around the band, so ink that strays past its edges still lands in the
// image and can be measured.
constexpr int bildRand = 20;

QImage bandBild(const QList<WortBandEintrag>& woerter, double zeit, double breite, double groesse) {
    QImage b(QSize(int(breite) + 2 * bildRand, int(WortBand::hoehe(groesse)) + 2 * bildRand),
             QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    QPainter p(&b);
    WortBand{woerter, false, zeit, breite, groesse, true}.male(p, {bildRand, bildRand});
    return b;
}

// Columns (band coordinates) that hold clearly visible ink; the soft bloom is fainter.
struct WortTinte {
    int links = 0, rechts = 0;
};
// Returns the span from the first to the last inked column, so gaps between letters count as part
// of it. The border is subtracted, which makes columns left of the band negative. An image without
// a clearly visible pixel gives nullopt.
std::optional<WortTinte> wortTinte(const QImage& b) {
    std::optional<WortTinte> t;
    for (int x = 0; x < b.width(); ++x) {
        bool da = false;
        for (int y = 0; y < b.height() && !da; ++y)
            da = qAlpha(b.pixel(x, y)) >= 110;
        if (!da) continue;
        if (!t) t = WortTinte{x - bildRand, x - bildRand};
        t->rechts = x - bildRand;
    }
    return t;
}

struct LageSchritt {
    double zeit;
    const char* text;
};
struct LageFall {
    const char* name;
    double breite, groesse;
    QList<LageSchritt> schritte;
};

} // namespace

TEST(WortBandLage, WoerterUeberlappenNieUndBehaltenIhrenAbstand) {
    const double pille = LiveBoxMaler::bandBreite, pg = LiveBoxMaler::schriftGroesse;
    const double insel = NotchInselMaler::bandBreite, ig = NotchInselMaler::schriftGroesse;
    const LageFall faelle[] = {
        {"ein Wort nach dem anderen, schneller als die Bewegung",
         pille,
         pg,
         {{0.0, "Hallo"},
          {0.15, "Hallo Welt,"},
          {0.3, "Hallo Welt, das"},
          {0.42, "Hallo Welt, das ist"},
          {0.55, "Hallo Welt, das ist ein"},
          {0.7, "Hallo Welt, das ist ein Test"}}},
        {"die Insel, zwei Wörter auf einmal",
         insel,
         ig,
         {{0.0, "Test der"},
          {0.2, "Test der Diktierfunktion mit"},
          {0.35, "Test der "
                 "Diktierfunktion mit "
                 "zwölf"}}},
        {"das letzte Wort wächst und schrumpft, dann kommt eines",
         pille,
         pg,
         {{0.0, "das ist Dikt"},
          {0.1, "das ist Diktierfunk"},
          {0.25, "das ist Diktierfunktionen"},
          {0.4, "das ist Diktierfunktion"},
          {0.5, "das ist Diktierfunktion mit"}}},
        {"ein Wort in der Mitte wird ersetzt, eines geht am Ende",
         pille,
         pg,
         {{0.0, "das ist ein kleiner Test"},
          {0.6, "das war ein kleiner Test heute"},
          {0.75, "das war eine kleine"}}},
    };
    for (const LageFall& f : faelle) {
        SCOPED_TRACE(f.name);
        LiveBoxModel model;
        WortBandVerlauf verlauf(f.breite, f.groesse);
        qsizetype naechster = 0;
        // Runs on for 1.0 past the last text, so the movement that text sets off is measured as
        // well.
        const double ende = f.schritte.back().zeit + 1.0;
        for (double t = 0; t < ende; t += 1.0 / 60) {
            // Takes in each step that is due before the frame is measured. The small tolerance
            // absorbs the rounding of the summed t: the step at 0.15 belongs to frame 9 (9/60),
            // and a sum slightly below that would otherwise delay it by a frame.
            while (naechster < f.schritte.size() && f.schritte[naechster].zeit <= t + 1e-9) {
                model.setze(QString::fromUtf8(f.schritte[naechster].text));
                verlauf.aktualisiere(model.woerter(), t);
                ++naechster;
            }
            SCOPED_TRACE(t);
            const QList<WortBandEintrag> alle = verlauf.eintraege(t);
            // Computed from the complete row, as the reference for the words drawn singly below.
            const QList<WortPlatz> lagen = WortBand::lage(alle, f.breite);
            // Each word alone, where the whole row puts it.
            std::optional<WortTinte> davor;
            QString davorText;
            for (qsizetype i = 0; i < alle.size(); ++i) {
                // The other words become transparent but stay in the list, because the layout
                // depends on them; removing them would move the word being measured.
                QList<WortBandEintrag> einzeln = alle;
                for (qsizetype j = 0; j < einzeln.size(); ++j)
                    if (j != i) einzeln[j].deckkraft = 0;
                // This t is the ink and hides the frame time of the outer loop. The drawing time
                // is fixed at 0.3, so differences between frames come from the entries alone.
                const std::optional<WortTinte> t =
                    wortTinte(bandBild(einzeln, 0.3, f.breite, f.groesse));
                // A word too faint to measure is skipped without touching davor, so the next
                // visible word is compared with the last visible one before it.
                if (!t) continue;
                // Places are fractional and columns whole, hence the rounding outwards plus two
                // columns of tolerance: a place starting at 10.4 allows ink from column 8.
                EXPECT_GE(t->links, std::floor(lagen[i].x) - 2) << alle[i].text.toStdString();
                EXPECT_LE(t->rechts, std::ceil(lagen[i].rechts) + 2) << alle[i].text.toStdString();
                if (davor) {
                    // Both columns hold ink themselves, so a difference of 4 means at least three
                    // columns between the words without clear ink.
                    EXPECT_GE(t->links - davor->rechts, 4)
                        << davorText.toStdString() << " | " << alle[i].text.toStdString();
                }
                davor = t;
                davorText = alle[i].text;
            }
        }
        // Settled, the row is the standing row of the model's words, to the pixel.
        QStringList texte;
        for (const auto& w : model.woerter())
            texte.append(w.text);
        // By ende + 2, three units after the last text, words that have left may no longer take up
        // room or show, or the images would differ.
        EXPECT_EQ(bandBild(verlauf.eintraege(ende + 2), 0.3, f.breite, f.groesse),
                  bandBild(stehendeWoerter(texte.join(' '), f.breite, f.groesse), 0.3, f.breite,
                           f.groesse));
    }
}

// The one layout: standing words get the places positionen() names, and a word's share of
// its place moves only the words before it; its text keeps a whole gap to them.
TEST(WortBandLage, AnteilVerschiebtNurDieAelteren) {
    const double breite = 300, groesse = 20;
    QList<WortBandEintrag> e = WortBand::stehend(
        {QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")}, breite, groesse);
    const QList<double> x = WortBand::positionen(
        {QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")}, breite, groesse);
    const QList<WortPlatz> stehend = WortBand::lage(e, breite);
    for (qsizetype i = 0; i < e.size(); ++i) {
        EXPECT_DOUBLE_EQ(stehend[i].x, x[i]);
        EXPECT_DOUBLE_EQ(stehend[i].rechts, x[i] + e[i].breite);
    }
    // The row is aligned to the right: the newest word ends exactly at the band's edge, and older
    // ones line up to its left.
    EXPECT_DOUBLE_EQ(stehend[2].rechts, breite);
    // No room at all, part of it, and slightly more than the full place, so the layout may not
    // clamp the share at 1.
    for (const double anteil : {0.0, 0.3, 1.07}) {
        SCOPED_TRACE(anteil);
        e[1].anteil = anteil;
        const QList<WortPlatz> l = WortBand::lage(e, breite);
        EXPECT_DOUBLE_EQ(l[2].x, stehend[2].x);
        EXPECT_DOUBLE_EQ(l[1].rechts, stehend[1].rechts);
        EXPECT_DOUBLE_EQ(l[1].x - l[0].rechts, WortBand::abstand);
        // The distance between the right edges is the share of word plus gap. Were the word 40
        // wide and the gap 6, a share of 0.3 would give 13.8. At 0 both right edges coincide, and
        // x then lies one gap to the right of rechts, so code using a place must cope with a
        // negative width.
        EXPECT_DOUBLE_EQ(l[1].rechts - l[0].rechts, anteil * (e[1].breite + WortBand::abstand));
    }
}
