/*
 * Lays the card out and paints it from the same segments. One internal layout step builds the
 * title and the wrapped text and derives the card's size from them. Measuring, placing and
 * painting each run that step anew, so they agree as long as they get the same segments. Painting
 * goes from the shadow through fill and rim to the title row and the text.
 */
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/Symbole.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Malen/Verlauf.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>
#include <QTextCharFormat>

#include <memory>

using Farben::srgb;
using Schrift::Gewicht;

namespace DiffBoxMaler {
namespace {

constexpr double aussen = 50;
constexpr double innenH = 20;
constexpr double innenV = 14;
constexpr double maxKarte = 520;
constexpr double symbol = 12;

std::unique_ptr<TextBlock> titel() {
    return std::make_unique<TextBlock>(Texte::text(QStringLiteral("diff.titel")),
                                       Schrift::system(11, Gewicht::halbfett),
                                       TextBlock::Optionen{});
}

// Joins the segments with single spaces and gives each its own format range. An unchanged "Das"
// and an inserted "ist" give "Das ist" with ranges 0 to 2 and 4 to 6; the space belongs to
// neither, so a strike-through stops at the word's end.
std::unique_ptr<TextBlock> diffText(const QList<WortDiff::Segment>& segmente, const QColor& akzent,
                                    double breite) {
    QString text;
    QList<QTextLayout::FormatRange> formate;
    for (const auto& s : segmente) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        QTextCharFormat f;
        switch (s.art) {
        case WortDiff::Art::gleich:
            f.setForeground(srgb(1, 1, 1, 0.6));
            break;
        case WortDiff::Art::entfernt:
            f.setForeground(srgb(1, 1, 1, 0.35));
            f.setFontStrikeOut(true);
            break;
        case WortDiff::Art::eingefuegt:
            f.setForeground(akzent);
            f.setFont(Schrift::system(14, Gewicht::mittel));
            break;
        }
        // Taken before the segment's text is added, while the length so far is still its start.
        formate.append({int(text.size()), int(s.text.size()), f});
        text += s.text;
    }
    return std::make_unique<TextBlock>(
        text, Schrift::system(14),
        TextBlock::Optionen{.maxBreite = breite, .maxZeilen = 12, .formate = formate});
}

struct Aufbau {
    QSizeF karte;
    std::unique_ptr<TextBlock> titel;
    std::unique_ptr<TextBlock> text;
};

Aufbau baue(const QList<WortDiff::Segment>& segmente, const QColor& akzentFarbe) {
    Aufbau a;
    a.titel = titel();
    // The card hugs the text's one-line width up to 520 points; the text wraps inside.
    const double textMax = maxKarte - 2 * innenH;
    // Laid out at a width meant to be out of reach, just to learn how wide the unwrapped text is.
    const auto einzeilig = diffText(segmente, akzentFarbe, 1e6);
    const double titelBreite = symbol + 5 + a.titel->groesse().width();
    // A 700-wide text is held to 480; a 60-wide one under a title row of 107 gets 107, so the
    // title fits.
    const double breite = std::min(textMax, std::max(einzeilig->groesse().width(), titelBreite));
    a.text = diffText(segmente, akzentFarbe, breite);
    const double titelHoehe = std::max(symbol, a.titel->groesse().height());
    a.karte =
        QSizeF(breite + 2 * innenH, innenV + titelHoehe + 6 + a.text->groesse().height() + innenV);
    return a;
}

} // namespace

QColor akzent() {
    return srgb(0.49, 0.84, 1.0);
}

QSizeF groesse(const QList<WortDiff::Segment>& segmente) {
    // Colour does not change the measure, so the default accent serves here whatever colour is
    // painted later.
    const QSizeF k = baue(segmente, akzent()).karte;
    return {std::max(k.width() + 2 * aussen, 320.0), std::max(k.height() + 2 * aussen, 120.0)};
}

QRectF karte(QSizeF panel, const QList<WortDiff::Segment>& segmente) {
    // The panel may be larger than card plus margins: a 147-wide card in a 320-wide panel starts
    // at 86.5.
    const QSizeF k = baue(segmente, akzent()).karte;
    return {(panel.width() - k.width()) / 2, (panel.height() - k.height()) / 2, k.width(),
            k.height()};
}

QPainterPath kartenForm(const QRectF& k) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRoundedRect(k, 18, 18);
    return p;
}

void male(QPainter& p, QSizeF panel, const QList<WortDiff::Segment>& segmente,
          const QColor& akzentFarbe, bool solide) {
    const Aufbau a = baue(segmente, akzentFarbe);
    const QRectF k((panel.width() - a.karte.width()) / 2, (panel.height() - a.karte.height()) / 2,
                   a.karte.width(), a.karte.height());
    const QPainterPath form = kartenForm(k);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Schatten::male(p, form, srgb(0, 0, 0, 0.28), 22, {0, 10});
    p.setPen(Qt::NoPen);
    p.setBrush(srgb(0.05, 0.085, 0.13, solide ? 0.94 : 0.72));
    p.drawPath(form);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(
        QBrush(Verlauf::linear(k.topLeft(), k.bottomLeft(),
                               {srgb(1, 1, 1, 0.35), srgb(1, 1, 1, 0.05), srgb(1, 1, 1, 0.12)})),
        1));
    // The 1-wide pen straddles its path; half a point inward keeps the whole rim inside the card.
    p.drawPath(kartenForm(k.adjusted(0.5, 0.5, -0.5, -0.5)));

    const QColor titelFarbe = srgb(1, 1, 1, 0.55);
    // Must match the height used in baue, or the text would miss the lower margin.
    const double titelHoehe = std::max(symbol, a.titel->groesse().height());
    // Symbol and title share this middle: with a title 14 high it lies 21 below the card's top,
    // the symbol starts at 15 and the title at 14.
    const double zeileMitte = k.top() + innenV + titelHoehe / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(titelFarbe);
    p.drawPath(
        Symbole::funkeln(QRectF(k.left() + innenH, zeileMitte - symbol / 2, symbol, symbol)));
    p.setPen(titelFarbe);
    a.titel->male(p,
                  {k.left() + innenH + symbol + 5, zeileMitte - a.titel->groesse().height() / 2});
    p.setPen(srgb(1, 1, 1, 0.6));
    a.text->male(p, {k.left() + innenH, k.top() + innenV + titelHoehe + 6});
    p.restore();
}

} // namespace DiffBoxMaler
