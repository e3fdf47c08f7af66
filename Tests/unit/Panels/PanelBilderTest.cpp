// Reference images of the panels and windows: history window, achievements window, cheat
// sheet (German and Japanese), the app icon's three variants and the icon gallery.
#include "Hilfen/BildVergleich.h"
#include "Hilfen/VerlaufBeispiel.h"
#include "Vokami/Panels/AppIconView.h"
#include "Vokami/Panels/CheatSheetMaler.h"
#include "Vokami/Panels/ErfolgeMaler.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "Vokami/Panels/IconUebersicht.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints panels with fixed content into images and has pruefe compare each with the reference of
// the given name; other checks cover layout sizes and the lookup of icon variants. PanelUmgebung
// sets the text language and the default locale for one scope and puts both back in its
// destructor, so no test leaves its language to the next. In each picture test the content is
// filled first, then painted, and the painter is ended before the comparison.
struct PanelUmgebung {
    // Both members are initialised before the constructor body runs, so they keep the old
    // settings: a default-constructed QLocale takes on the default locale of that moment.
    QString sprache = Texte::sprache();
    QLocale locale;
    explicit PanelUmgebung(const char* neu) {
        Texte::setzeSprache(QString::fromLatin1(neu));
        // The locale is the same for every text language, so numbers formatted through the default
        // locale do not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~PanelUmgebung() {
        Texte::setzeSprache(sprache);
        QLocale::setDefault(locale);
    }
};

QImage panelLeinwand(QSize groesse, QColor grund = QColor(40, 44, 52)) {
    QImage b(groesse, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, places the painter leaves alone would
    // differ from run to run.
    b.fill(grund);
    return b;
}

void pruefe(const QImage& bild, const char* name) {
    const auto v = BildVergleich::pruefe(bild, QString::fromLatin1(name));
    // EXPECT instead of ASSERT lets a test with several pictures go on to the next one after a
    // mismatch.
    EXPECT_TRUE(v.gleich) << v.meldung.toStdString();
}

} // namespace

TEST(PanelBilder, Verlaufsfenster) {
    // The object needs a name: a temporary would be destroyed at the end of this statement, and
    // the old language would be back before painting.
    const PanelUmgebung u("de");
    GlasVerlaufBild b;
    b.knoepfe = false;
    b.solide = true;
    b.werte = {12345, 5399, 12, 321};
    b.eintraege = {
        verlaufBeispiel("Aktion", "Zusammenfassung: Das Team liefert am Freitag, die Tests laufen.",
                        QStringLiteral("fass das zusammen"), 14, 5),
        verlaufBeispiel("Diktat", "Können wir den Termin auf Dienstag verschieben?",
                        QStringLiteral("können wir den termin äh auf dienstag verschieben"), 13,
                        58),
        verlaufBeispiel("Bearbeitung", "Sehr geehrte Frau Weber, vielen Dank für Ihre Nachricht.",
                        std::nullopt, 9, 30),
    };
    // The highlight refers to an entry by its id, so the list has to be filled before this line.
    b.hervorID = b.eintraege.first().id;
    // Card states are keyed by entry id. The second entry alone gets one, so the picture also
    // covers cards without a stored state.
    b.karten.insert(b.eintraege[1].id, VerlaufKarte::Zustand{true, true, {}});
    QImage bild = panelLeinwand(GlasVerlaufMaler::fenster);
    QPainter p(&bild);
    GlasVerlaufMaler::male(p, b);
    p.end();
    pruefe(bild, "verlauf-fenster");

    GlasVerlaufBild leer;
    leer.solide = true;
    QImage leerBild = panelLeinwand(GlasVerlaufMaler::fenster);
    QPainter q(&leerBild);
    GlasVerlaufMaler::male(q, leer);
    q.end();
    pruefe(leerBild, "verlauf-leer");
}

TEST(PanelBilder, Erfolgsfenster) {
    const PanelUmgebung u("de");
    ErfolgeBild b;
    b.still = true;
    b.solide = true;
    b.werte = {12345, 4000, 8, 321};
    // The same four numbers as in werte; change both together, or the picture mixes two different
    // states.
    b.stand.roh = {12345, 4000, 8, 321};
    b.stand.spezial = {QStringLiteral("spz_nachteule")};
    b.stand.vokGelernt = 4;
    QImage bild = panelLeinwand(ErfolgeMaler::fenster(true));
    QPainter p(&bild);
    ErfolgeMaler::male(p, b);
    p.end();
    pruefe(bild, "erfolge-fenster");
}

TEST(PanelBilder, Spickzettel) {
    for (const char* sprache : {"de", "ja"}) {
        SCOPED_TRACE(sprache);
        const PanelUmgebung u(sprache);
        CheatSheetMaler::Bild b;
        b.still = true;
        b.solide = true;
        b.abschnitte = CheatSheetMaler::abschnitte(QString::fromLatin1(sprache));
        // The size comes last because a still sheet's height depends on its sections.
        QImage bild = panelLeinwand(CheatSheetMaler::groesse(b));
        QPainter p(&bild);
        CheatSheetMaler::male(p, b);
        p.end();
        // QLatin1String makes this a comparison of the characters; two plain char pointers would
        // be compared by address.
        pruefe(bild, sprache == QLatin1String("de") ? "spickzettel-de" : "spickzettel-ja");
    }
}

// A still picture cannot scroll: its card grows until the last example shows, in every
// language; the panel keeps its size and scrolls instead.
TEST(PanelBilder, SpickzettelStillZeigtAlleAbschnitte) {
    for (const char* sprache : {"de", "en", "fr", "es", "ja", "zh"}) {
        SCOPED_TRACE(sprache);
        const PanelUmgebung u(sprache);
        CheatSheetMaler::Bild b;
        b.abschnitte = CheatSheetMaler::abschnitte(QString::fromLatin1(sprache));
        // With few sections the list could fit into the fixed card, and the scroll check below
        // would fail.
        ASSERT_GT(b.abschnitte.size(), 4);
        // Taken as a value while still is unset, so it remains the measure for the second layout
        // after b changes.
        const CheatSheetMaler::Layout panel = CheatSheetMaler::layout(b);
        EXPECT_EQ(panel.karte.size(), QSizeF(CheatSheetMaler::karte));
        EXPECT_EQ(CheatSheetMaler::groesse(b), CheatSheetMaler::fenster);
        EXPECT_GT(panel.maxScroll, 0);

        b.still = true;
        const CheatSheetMaler::Layout still = CheatSheetMaler::layout(b);
        // The list is at least as tall as its content, so nothing is left to scroll.
        EXPECT_GE(still.liste.height(), still.inhalt);
        EXPECT_EQ(still.karte.topLeft(), panel.karte.topLeft());
        EXPECT_EQ(still.karte.width(), panel.karte.width());
        const QSize groesse = CheatSheetMaler::groesse(b);
        EXPECT_EQ(groesse.width(), CheatSheetMaler::fenster.width());
        // The same margin below the card as the panel has.
        EXPECT_EQ(groesse.height() - still.karte.bottom(),
                  CheatSheetMaler::fenster.height() - panel.karte.bottom());
    }
}

TEST(PanelBilder, AppIcon) {
    for (const char* name : {"cyan", "verlauf", "hell"}) {
        SCOPED_TRACE(name);
        const auto v = AppIconView::variante(QString::fromLatin1(name));
        ASSERT_TRUE(v);
        // On a transparent ground the icon's own alpha, such as at its edges, is part of the
        // comparison.
        QImage bild = panelLeinwand(QSize(256, 256), Qt::transparent);
        QPainter p(&bild);
        AppIconView::male(p, *v, 256);
        p.end();
        pruefe(bild,
               (QStringLiteral("appicon-") + QString::fromLatin1(name)).toLatin1().constData());
    }
    // The lookup is case-sensitive: "cyan" is found above, "Cyan" and an empty name are not.
    EXPECT_FALSE(AppIconView::variante(QStringLiteral("Cyan")));
    EXPECT_FALSE(AppIconView::variante(QString()));
}

TEST(PanelBilder, IconUebersicht) {
    // As the render harness frames it: 360 × 200 on grey 0.05, the sheet centred and
    // larger than the frame.
    QImage bild = panelLeinwand(QSize(360, 200), QColor::fromRgbF(0.05f, 0.05f, 0.05f));
    QPainter p(&bild);
    IconUebersicht::male(p, QPointF(180, 100), QColor::fromRgbF(0.49f, 0.84f, 1.0f));
    p.end();
    EXPECT_GT(IconUebersicht::groesse().width(), 360);
    // Centred in a frame 200 high, a sheet taller than 216 reaches more than 8 past the top and
    // the bottom.
    EXPECT_GT(IconUebersicht::groesse().height(), 216);
    pruefe(bild, "icon-uebersicht");
}
