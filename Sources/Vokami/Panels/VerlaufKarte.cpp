/*
 * Measures and paints one card of the history: a header with kind, time and buttons, the result,
 * what was said if it differs, and an optional row for learning a word. layout() comes first and
 * yields the card's size and the button and field rectangles, relative to the card's corner;
 * male() takes that Layout and shifts the painter to the card's place. The heights of the two
 * texts are not stored in the Layout, so male() goes through the same steps again, and fonts, gaps
 * and wrapping must stay equal in both. The entry and the Zustand must also be the ones that were
 * measured.
 */
#include "Vokami/Panels/VerlaufKarte.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Panels/Akzentfarben.h"
#include "Vokami/Panels/HoverInfo.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace VerlaufKarte {

namespace {

constexpr double polster = 14;
constexpr double abstand = 8;
constexpr double knopfKante = 18;
// As high as the buttons' edge, so header text and buttons share one row.
constexpr double kopfHoehe = 18;
constexpr double feldHoehe = 28;

QFont ergebnisSchrift() {
    return Schrift::system(14);
}
QFont gesagtSchrift() {
    return Schrift::system(11);
}

// The width and line limit given here decide a text's height, so layout() and male() have to pass
// the same ones for the same text.
TextBlock::Optionen umbruch(double breite, int zeilen = 0) {
    TextBlock::Optionen o;
    o.maxBreite = breite;
    o.maxZeilen = zeilen;
    return o;
}

// Only the learn button changes its symbol, depending on whether the word row is open.
QString symbol(Knopf k, const Zustand& z) {
    switch (k) {
    case Knopf::lernen:
        return z.vokOffen ? QStringLiteral("text.badge.checkmark")
                          : QStringLiteral("text.badge.plus");
    case Knopf::rohtext:
        return QStringLiteral("arrow.uturn.backward");
    case Knopf::kopieren:
        return QStringLiteral("doc.on.doc");
    case Knopf::einfuegen:
        return QStringLiteral("text.cursor");
    case Knopf::hinzufuegen:
        return QStringLiteral("plus.circle.fill");
    }
    return {};
}

} // namespace

// Gives nullopt for a button the card does not have: rohtext when there is no raw text to go back
// to, hinzufuegen while the word row is closed or already confirms.
std::optional<QRectF> Layout::knopf(Knopf k) const {
    switch (k) {
    case Knopf::lernen:
        return lernen;
    case Knopf::rohtext:
        return rohtext;
    case Knopf::kopieren:
        return kopieren;
    case Knopf::einfuegen:
        return einfuegen;
    case Knopf::hinzufuegen:
        return hinzufuegen;
    }
    return std::nullopt;
}

// The stored kinds are fixed words compared exactly, whatever the interface language; only the
// label is translated. An unknown kind is shown as stored, in capitals.
QString artLabel(const QString& art) {
    if (art == QLatin1String("Aktion"))
        return Texte::text(QStringLiteral("tasten.aktion")).toUpper();
    if (art == QLatin1String("Diktat"))
        return Texte::text(QStringLiteral("tasten.diktat")).toUpper();
    if (art == QLatin1String("Bearbeitung"))
        return Texte::text(QStringLiteral("verlauf.bearbeitung")).toUpper();
    if (art == QLatin1String("Antwort"))
        return Texte::text(QStringLiteral("verlauf.antwort")).toUpper();
    return art.toUpper();
}

QColor artFarbe(const QString& art) {
    // Every kind except "Aktion" gets the dictation colour, edits, answers and unknown kinds
    // included.
    return art == QLatin1String("Aktion") ? Akzentfarben::modusAktion()
                                          : Akzentfarben::modusDiktat();
}

bool zeigtGesagt(const VerlaufEintrag& e) {
    // Tests that there is a value before reading it. When both texts are equal the second block is
    // left out, in layout() and male() alike.
    return e.gesagt && *e.gesagt != e.text;
}

bool hatRohtextKnopf(const VerlaufEintrag& e) {
    // Narrower than zeigtGesagt(): other kinds can show what was said but get no raw text button.
    return e.art == QLatin1String("Diktat") && zeigtGesagt(e);
}

QString hilfeSchluessel(Knopf k) {
    switch (k) {
    case Knopf::lernen:
        return QStringLiteral("hover.wortLernen");
    case Knopf::rohtext:
        return QStringLiteral("hover.rohtext");
    case Knopf::kopieren:
        return QStringLiteral("hover.kopieren");
    case Knopf::einfuegen:
        return QStringLiteral("hover.einfuegen");
    case Knopf::hinzufuegen:
        // An empty key: the add button has no help text.
        return {};
    }
    return {};
}

Layout layout(const VerlaufEintrag& e, const Zustand& z, double breite) {
    Layout l;
    const double innen = breite - 2 * polster;
    // Buttons from the right edge leftwards: insert, copy, raw text, learn.
    double x = breite - polster - knopfKante;
    // Each call hands out one square and moves x on by 25, so the order of the calls is the order
    // on the card. At a width of 360 the squares start at 328, 303, 278 and 253; without the raw
    // text button, learn moves up to 278 and leaves no gap.
    const auto naechster = [&] {
        const QRectF r(x, polster, knopfKante, knopfKante);
        x -= knopfKante + 7;
        return r;
    };
    l.einfuegen = naechster();
    l.kopieren = naechster();
    if (hatRohtextKnopf(e)) l.rohtext = naechster();
    l.lernen = naechster();
    // 14 + 18 + 8 = 40, where male() starts the result as well.
    double y = polster + kopfHoehe + abstand;
    y += TextBlock(e.text, ergebnisSchrift(), umbruch(innen)).groesse().height();
    if (zeigtGesagt(e))
        y += abstand + TextBlock(*e.gesagt, gesagtSchrift(), umbruch(innen, 2)).groesse().height();
    if (z.vokOffen) {
        y += abstand;
        if (z.gelernt) {
            // Once learned, the field gives up the measured width of the confirmation plus a gap
            // of 6. The font has to be the one male() writes it with.
            const double b = QFontMetricsF(Schrift::system(11, Schrift::Gewicht::mittel))
                                 .horizontalAdvance(Texte::text(QStringLiteral("verlauf.gelernt")));
            l.feld = QRectF(polster, y, innen - b - 6, feldHoehe);
        } else {
            // At a width of 360 the field runs from 14 to 324 and the button from 330 to 346,
            // centred in the 28-point row by an offset of 6.
            l.feld = QRectF(polster, y, innen - 16 - 6, feldHoehe);
            l.hinzufuegen = QRectF(polster + innen - 16, y + (feldHoehe - 16) / 2, 16, 16);
        }
        y += feldHoehe;
    }
    l.groesse = QSizeF(breite, y + polster);
    return l;
}

void male(QPainter& p, QPointF ort, const VerlaufEintrag& e, const Zustand& z, const Layout& l,
          bool hervor, const QColor& akzent, std::optional<Knopf> hover) {
    p.save();
    // From here on the card's corner is the origin, which is what the rectangles in l refer to.
    p.translate(ort);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF karte(QPointF(0, 0), l.groesse);
    QPainterPath form;
    form.addRoundedRect(karte, 16, 16);
    p.fillPath(form, Farben::srgb(1, 1, 1, hervor ? 0.10 : 0.05));
    QPainterPath rahmen;
    // The frame is moved in by half its width, so the 1-point line stays inside the card.
    rahmen.addRoundedRect(karte.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
    p.setPen(QPen(hervor ? Farben::mitDeckkraft(akzent, 0.45) : Farben::srgb(1, 1, 1, 0.08), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rahmen);

    // Header row: kind, time, buttons.
    QFont art = Schrift::system(9.5, Schrift::Gewicht::fett);
    art.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    const QString label = artLabel(e.art);
    p.setFont(art);
    p.setPen(artFarbe(e.art));
    // Ends at the learn button, the leftmost one, so the header text has more room when there is
    // no raw text button.
    const QRectF kopf(polster, polster, l.lernen.left() - polster, kopfHoehe);
    p.drawText(kopf, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    const double labelB = QFontMetricsF(art).horizontalAdvance(label);
    const QFont zeitSchrift = Schrift::system(10);
    p.setFont(zeitSchrift);
    p.setPen(Farben::nebentext());
    const QString zeit =
        Texte::gebietsschema().toString(e.datum.toLocalTime().time(), QLocale::ShortFormat);
    p.drawText(kopf.adjusted(labelB + 7, 0, 0, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, zeit);
    for (Knopf k : {Knopf::lernen, Knopf::rohtext, Knopf::kopieren, Knopf::einfuegen}) {
        const auto r = l.knopf(k);
        if (!r) continue;
        // An empty hover equals no button. The card knows only 0 or 1 here, with no steps in
        // between.
        const double f = hover == k ? 1.0 : 0.0;
        p.save();
        // Combined with the shift to the card's place; replacing it would send the button to the
        // painter's origin.
        p.setTransform(HoverInfo::skalierung(*r, f), true);
        const QRectF symbolFeld(r->center().x() - 6, r->center().y() - 6, 12, 12);
        Piktogramme::male(p, symbol(k, z), symbolFeld,
                          HoverInfo::aufgehellt(Farben::mitDeckkraft(akzent, 0.9), f));
        p.restore();
    }

    // The result, then what was said.
    const double innen = l.groesse.width() - 2 * polster;
    double y = polster + kopfHoehe + abstand;
    p.setPen(Farben::srgb(1, 1, 1, 0.95));
    const TextBlock ergebnis(e.text, ergebnisSchrift(), umbruch(innen));
    ergebnis.male(p, QPointF(polster, y));
    y += ergebnis.groesse().height();
    if (zeigtGesagt(e)) {
        // y is not moved past this block, since the word row below takes its place from l.feld.
        y += abstand;
        p.setPen(Farben::nebentext());
        const TextBlock gesagt(*e.gesagt, gesagtSchrift(), umbruch(innen, 2));
        gesagt.male(p, QPointF(polster, y));
    }

    // The word row: the field's background (the window places the text field on it), then
    // the add button or the confirmation.
    if (l.feld) {
        QPainterPath feld;
        feld.addRoundedRect(*l.feld, 9, 9);
        p.fillPath(feld, Farben::srgb(1, 1, 1, 0.07));
        if (l.hinzufuegen) {
            // Text made of spaces counts as empty: the button is then drawn at 0.35 opacity and
            // does not react to the pointer.
            const bool aktiv = !z.vokText.trimmed().isEmpty();
            const double f = hover == Knopf::hinzufuegen && aktiv ? 1.0 : 0.0;
            Piktogramme::male(
                p, symbol(Knopf::hinzufuegen, z), *l.hinzufuegen,
                Farben::mitDeckkraft(HoverInfo::aufgehellt(akzent, f), aktiv ? 1.0 : 0.35));
        } else {
            p.setFont(Schrift::system(11, Schrift::Gewicht::mittel));
            p.setPen(akzent);
            // From 6 points right of the field to the inner edge. With a text 50 wide on a 360
            // card the field ends at 290 and this box spans 296 to 346, just the width layout()
            // kept free.
            p.drawText(QRectF(l.feld->right() + 6, l.feld->top(),
                              l.groesse.width() - polster - l.feld->right() - 6, feldHoehe),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       Texte::text(QStringLiteral("verlauf.gelernt")));
        }
    }
    p.restore();
}

} // namespace VerlaufKarte
