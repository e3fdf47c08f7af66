/*
 * Filters the manual down to its examples, lays them out on a card and paints them. One function,
 * liste, both measures and paints: layout runs it without a painter to get the content's height,
 * and male runs it again with one, so the scroll range always matches what is drawn. groesse and
 * male both start from layout, which depends only on the Bild passed in. Rows are placed relative
 * to the list's top, and scrolling just moves that origin up.
 */
#include "Vokami/Panels/CheatSheetMaler.h"

#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Panels/PanelKarte.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace CheatSheetMaler {

namespace {

TextBlock::Optionen umbruch(double breite) {
    TextBlock::Optionen o;
    o.maxBreite = breite;
    return o;
}

QFont chipSchrift() {
    return Schrift::system(11.5, Schrift::Gewicht::mittel);
}
QFont textSchrift() {
    return Schrift::system(11.5);
}
QFont titelSchrift() {
    QFont f = Schrift::system(9.5, Schrift::Gewicht::fett);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}

// One example row: its height, and it is painted when p is given. The chip takes what it
// needs up to half the row and wraps beyond; the explanation wraps in the rest.
double zeile(QPainter* p, const HandbuchEintrag& e, QPointF ort, double breite,
             const QColor& akzent) {
    // Chip and explanation share the row. For a width of 404 the chip's text wraps at 202 - 18 =
    // 184; if it needs only 100, the chip is 118 wide, the explanation starts at 127 and has 277
    // left.
    const double chipMax = breite * 0.5;
    const TextBlock chip(*e.beispiel, chipSchrift(), umbruch(chipMax - 18));
    const QSizeF chipGroesse(chip.groesse().width() + 18, chip.groesse().height() + 8);
    const double textX = chipGroesse.width() + 9;
    // The lower bound keeps the wrapping width positive in a very narrow row.
    const TextBlock text(e.text, textSchrift(), umbruch(std::max(20.0, breite - textX)));
    const double h = std::max(chipGroesse.height(), text.groesse().height());
    // The measuring pass ends here, after the same text layout that the painting pass uses.
    if (!p) return h;
    const QRectF chipRect(ort, chipGroesse);
    QPainterPath kapsel;
    // Half the shorter side gives round ends on a one-line chip and never exceeds what the
    // rectangle can hold.
    const double r = std::min(chipRect.height(), chipRect.width()) / 2;
    kapsel.addRoundedRect(chipRect, r, r);
    p->fillPath(kapsel, Farben::mitDeckkraft(akzent, 0.16));
    QPainterPath rand;
    // Inset by half the pen's width of 0.5, so the stroke stays inside the filled shape.
    rand.addRoundedRect(chipRect.adjusted(0.25, 0.25, -0.25, -0.25), r - 0.25, r - 0.25);
    p->setPen(QPen(Farben::mitDeckkraft(akzent, 0.3), 0.5));
    p->setBrush(Qt::NoBrush);
    p->drawPath(rand);
    p->setPen(Qt::white);
    chip.male(*p, ort + QPointF(9, 4));
    p->setPen(Farben::srgb(1, 1, 1, 0.6));
    text.male(*p, ort + QPointF(textX, 2));
    return h;
}

// The list's height; painted from oben when p is given.
double liste(QPainter* p, const Bild& b, QPointF oben, double breite) {
    double y = 14;
    bool erster = true;
    const double titelH = QFontMetricsF(titelSchrift()).height();
    for (const auto& a : b.abschnitte) {
        // The gap stands between sections only, not above the first.
        if (!erster) y += 16;
        erster = false;
        if (p) {
            // The symbol, 11 high, is centred on the title's line.
            Piktogramme::male(*p, a.symbol,
                              QRectF(oben.x() + 18, oben.y() + y + (titelH - 11) / 2, 11, 11),
                              b.akzent);
            p->setFont(titelSchrift());
            p->setPen(Farben::nebentext());
            p->drawText(QRectF(oben.x() + 18 + 11 + 7, oben.y() + y, breite - 18, titelH),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, a.titel.toUpper());
        }
        y += titelH;
        for (const auto& e : a.eintraege) {
            // zeile dereferences the example, so an entry without one has to be skipped here even
            // if the caller did not filter.
            if (!e.beispiel) continue;
            y += 7;
            y += zeile(p, e, oben + QPointF(18, y), breite, b.akzent);
        }
    }
    return y + 14;
}

} // namespace

QList<HandbuchAbschnitt> abschnitte(const QString& sprache) {
    QList<HandbuchAbschnitt> mitBeispiel;
    for (const auto& a : Handbuch::abschnitte(sprache)) {
        HandbuchAbschnitt gefiltert{a.symbol, a.titel, {}};
        for (const auto& e : a.eintraege)
            if (e.beispiel) gefiltert.eintraege.append(e);
        // A section left empty is dropped, since liste would still paint its title.
        if (!gefiltert.eintraege.isEmpty()) mitBeispiel.append(gefiltert);
    }
    return mitBeispiel;
}

Layout layout(const Bild& b) {
    Layout l;
    // The width, less 18 on each side, must equal the one male passes to liste; otherwise lines
    // would wrap differently and the measured height would be wrong.
    l.inhalt = liste(nullptr, b, QPointF(), karte.width() - 36);
    // Whole points, so the grown card's bottom edge stays as crisp as the panel's.
    const double hoehe =
        b.still ? std::max<double>(karte.height(), std::ceil(PanelKarte::kopfHoehe + 1 + l.inhalt))
                : karte.height();
    // Half the difference between window and card, (540 - 440) / 2 and (680 - 580) / 2, is 50 both
    // ways.
    l.karte = QRectF(QPointF(50, 50), QSizeF(karte.width(), hoehe));
    l.kopf = PanelKarte::kopf(l.karte);
    l.schliessen = PanelKarte::schliessen(l.kopf, b.still);
    l.liste = QRectF(l.karte.left(), l.kopf.bottom() + 1, l.karte.width(),
                     l.karte.bottom() - l.kopf.bottom() - 1);
    // Content of 700 in a list area of 500 can scroll by 200; content that fits gives 0.
    l.maxScroll = b.still ? 0 : std::max(0.0, l.inhalt - l.liste.height());
    return l;
}

QSize groesse(const Bild& b) {
    const QRectF k = layout(b).karte;
    // Only the card's growth is added: a still card of 700 gives a height of 680 + 700 - 580 =
    // 800, which keeps 50 above and below.
    return {fenster.width(), fenster.height() + int(k.height()) - karte.height()};
}

void male(QPainter& p, const Bild& b) {
    const Layout l = layout(b);
    {
        // Lives only until the end of this block, so its destructor has run before the close
        // button's hint is painted, last and over the card.
        const PanelKarte::Buehne buehne(p, l.karte, b.still ? 1.0 : b.eingang, b.solide || b.still);

        const QRectF frage(l.kopf.left() + 18, l.kopf.center().y() - 9, 18, 18);
        QPainterPath glut;
        glut.addEllipse(frage.adjusted(2, 2, -2, -2));
        Schatten::male(p, glut, Farben::mitDeckkraft(b.akzent, 0.6), 6);
        Piktogramme::male(p, QStringLiteral("questionmark.circle.fill"), frage, b.akzent);
        p.setFont(Schrift::system(15, Schrift::Gewicht::halbfett));
        p.setPen(Qt::white);
        p.drawText(QRectF(frage.right() + 9, l.kopf.top(), 300, l.kopf.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   Texte::text(QStringLiteral("cheat.titel")));
        PanelKarte::maleKopfRand(p, l.karte, l.kopf, l.schliessen, b.hoverSchliessen);

        p.save();
        // Keeps scrolled rows from running over the header or out of the card.
        p.setClipRect(l.liste, Qt::IntersectClip);
        liste(&p, b, QPointF(l.liste.left(), l.liste.top() - b.scroll), l.karte.width() - 36);
        p.restore();
    }
    PanelKarte::maleSchliessenHinweis(p, l.schliessen, b.hoverSchliessen, QSizeF(fenster));
}

} // namespace CheatSheetMaler
