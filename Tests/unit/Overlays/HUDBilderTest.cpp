// Reference images of the HUD in its key states at two sizes. The painter is a pure
// function of the frame, so fixed inputs give the same pixels on every run.
#include "Hilfen/BildVergleich.h"
#include "Vokami/Overlays/HUD/HUDMaler.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Draws one frame on a transparent image that grows with the frame's size. Sizes below 0.5 count
// as 0.5, which gives 180 x 90. int() cuts the fraction off: 1.4 is stored slightly too small, so
// its image is 503 x 251 and not 504 x 252.
QImage male(const HUDBild& b) {
    const double s = std::max(b.groesse, 0.5);
    QImage bild(QSize(int(360 * s), int(180 * s)), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    HUDMaler::male(p, QSizeF(bild.size()), b);
    return bild;
}

// The base frame the other states are copied from, with morph 0, a medium level and a fixed time
// in place of the clock.
HUDBild aufnahme(double groesse) {
    HUDBild b;
    b.vizAktiv = true;
    b.vizDeckkraft = 1;
    b.progress = 0;
    b.level = 0.55;
    b.t = 812.4;
    b.groesse = groesse;
    return b;
}

} // namespace

TEST(HUDBilder, Zustaende) {
    // Pins the language, so translated texts in the images depend neither on the machine nor on an
    // earlier test.
    Texte::setzeSprache(QStringLiteral("de"));
    struct Fall {
        const char* name;
        HUDBild bild;
    };
    std::vector<Fall> faelle;
    for (double g : {1.0, 1.4}) {
        const QString endung = g == 1.0 ? "" : "-gross";
        HUDBild a = aufnahme(g);
        faelle.push_back({"aufnahme", a});
        HUDBild gesperrt = a;
        gesperrt.sperre = 1;
        faelle.push_back({"gesperrt", gesperrt});
        HUDBild verarbeitung = a;
        verarbeitung.progress = 1;
        verarbeitung.level = 0.1;
        faelle.push_back({"verarbeitung", verarbeitung});
        // Built from a default frame and not from the recording one, so just the size and the
        // message are set.
        HUDBild fehler;
        fehler.groesse = g;
        fehler.fehler = {QStringLiteral("Die Verbindung zum Server ist fehlgeschlagen. Bitte "
                                        "prüfe deine Internetverbindung und versuche es noch "
                                        "einmal, sonst hilft nur Geduld."),
                         1};
        faelle.push_back({"fehler", fehler});
        HUDBild erfolg;
        erfolg.groesse = g;
        erfolg.erfolg = {QStringLiteral("Nachteule"), 1};
        // A second message at strength 0 beside the full success message: the reference image
        // fixes what the painter makes of the two together.
        erfolg.fehler = {QStringLiteral("verdeckt"), 0};
        faelle.push_back({"erfolg", erfolg});
        // Compares just the five cases added for this size, because the list keeps those of the
        // size before and endung fits the current ones only. The 5 must change along with the
        // number of cases pushed above.
        for (auto it = faelle.end() - 5; it != faelle.end(); ++it) {
            SCOPED_TRACE(it->name);
            const auto e =
                BildVergleich::pruefe(male(it->bild), "hud-" + QString(it->name) + endung);
            EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
        }
    }
}

// Without a compositor the HUD is an opaque plate with solid materials.
TEST(HUDBilder, OhneKompositor) {
    Texte::setzeSprache(QStringLiteral("de"));
    HUDBild b = aufnahme(1.0);
    b.solide = true;
    b.sperre = 1;
    const auto e = BildVergleich::pruefe(male(b), "hud-solide");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}

// The window keeps images of the still parts from frame to frame: after any change of what
// they show, a frame looks exactly like one drawn afresh.
TEST(HUDBilder, ZwischenbilderFolgenDemBild) {
    // Every frame from here on copies the one before and changes a single property, so a kept
    // image that misses a change shows up at that step.
    HUDBild gesperrt = aufnahme(1.0);
    gesperrt.sperre = 1;
    gesperrt.progress = 1;
    HUDBild andereFarbe = gesperrt;
    andereFarbe.palette = HUDPalette(QColor(255, 120, 40));
    HUDBild groesser = andereFarbe;
    groesser.groesse = 1.4;
    HUDBild solide = groesser;
    solide.solide = true;
    HUDBild kleiner = solide;
    kleiner.groesse = 0.8;
    HUDBild halbeMorph = kleiner;
    halbeMorph.progress = 0.5;
    const HUDBild folge[] = {gesperrt, andereFarbe, groesser, solide, kleiner, halbeMorph};
    // The window stays the same for all sizes, so a renewal can only come from the frame itself.
    const QSize fenster(504, 252);
    // Shared by the whole sequence; the comparison drawing below gets none.
    HUDMaler::Zwischenbilder zwischen;
    for (const HUDBild& b : folge) {
        QImage mitVorrat(fenster, QImage::Format_ARGB32_Premultiplied);
        mitVorrat.fill(Qt::transparent);
        QPainter p(&mitVorrat);
        HUDMaler::male(p, QSizeF(fenster), b, zwischen);
        p.end();
        QImage frisch(fenster, QImage::Format_ARGB32_Premultiplied);
        frisch.fill(Qt::transparent);
        QPainter q(&frisch);
        HUDMaler::male(q, QSizeF(fenster), b);
        q.end();
        ASSERT_EQ(mitVorrat, frisch) << "groesse " << b.groesse << " solide " << b.solide;
    }
    // Six frames but five renewals: the first frame fills the store, and colour, size, solid look
    // and size again change in turn. The last frame differs only in progress, which leaves the
    // kept image valid.
    EXPECT_EQ(zwischen.sperre.erneuerungen(), 5);
}
