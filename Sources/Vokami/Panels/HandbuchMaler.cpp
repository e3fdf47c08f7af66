/*
 * Lays out and paints the manual: a sidebar with one row per section and, beside it, the cards of
 * the shown section. layout gives the row rectangles and both content heights, and male starts
 * from it and then walks down the detail pane itself. Both go through karte, which measures
 * without a painter and paints with one, so the measured height matches what is drawn. The offsets
 * that layout and male add up around the cards have to be changed together.
 */
#include "Vokami/Panels/HandbuchMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Overlays/Glas/GlasKarte.h"
#include "Vokami/Panels/Akzentfarben.h"
#include "Vokami/Panels/Logo.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace HandbuchMaler {

namespace {

// Gap, orb and gap above the first row, 54 in all; male draws the orb at the same 16 and 24.
constexpr double kopfHoehe = 16 + 24 + 14;
// A text line of 17 with 8 above and below, 33 in all.
constexpr double zeilenHoehe = 8 + 17 + 8;

QColor akzent() {
    return Akzentfarben::vokamiAkzent();
}

QString chipText(const QString& beispiel) {
    return QStringLiteral("\u201E%1\u201C").arg(beispiel);
}

TextBlock::Optionen umbruch(double breite) {
    TextBlock::Optionen o;
    o.maxBreite = breite;
    return o;
}

// The height of an entry's card at a width, and paints it when p is given.
double karte(QPainter* p, const HandbuchEintrag& e, const QRectF& feld, bool glas) {
    // 14 of padding on each side. The height of feld is not read; callers pass 0 and get the real
    // one back.
    const double innen = feld.width() - 28;
    const QFont chipSchrift = Schrift::system(13, Schrift::Gewicht::mittel);
    const QFont textSchrift = Schrift::system(13);
    double h = 14;
    std::optional<TextBlock> chip;
    if (e.beispiel) {
        chip.emplace(chipText(*e.beispiel), chipSchrift, umbruch(innen - 18));
        // The chip adds 4 above and below its text and a gap of 7 after it. With a chip text 16
        // high and a text 32 high the card measures 14 + 16 + 8 + 7 + 32 + 14 = 91.
        h += chip->groesse().height() + 8 + 7;
    }
    const TextBlock text(e.text, textSchrift, umbruch(innen));
    h += text.groesse().height() + 14;
    // Measuring ends here; from this point h is fixed and the painting only follows it.
    if (!p) return h;
    const QRectF r(feld.left(), feld.top(), feld.width(), h);
    GlasKarte::male(*p, r, 12, Farben::srgb(0.3, 0.52, 0.92), glas);
    double y = r.top() + 14;
    if (chip) {
        // The chip is as wide as its wrapped text plus 9 on each side, which is why the text was
        // wrapped at innen - 18.
        const QRectF chipRect(r.left() + 14, y, chip->groesse().width() + 18,
                              chip->groesse().height() + 8);
        QPainterPath form;
        form.addRoundedRect(chipRect, 7, 7);
        p->fillPath(form, Farben::mitDeckkraft(akzent(), 0.16));
        p->setPen(akzent());
        chip->male(*p, QPointF(chipRect.left() + 9, chipRect.top() + 4));
        y += chipRect.height() + 7;
    }
    p->setPen(Farben::srgb(0.82, 0.82, 0.82));
    text.male(*p, QPointF(r.left() + 14, y));
    return h;
}

// A window narrower than the sidebar leaves a pane of width 0, not a negative one.
double detailBreite(QSizeF groesse) {
    return std::max(0.0, groesse.width() - seitenleiste);
}

} // namespace

// The section in the detail pane. A selection out of range goes to the nearest end: with five
// sections 9 becomes 4 and -1 becomes 0. An empty manual has to be caught first, as the clamp's
// upper bound would be -1.
std::optional<int> gezeigt(const Bild& b) {
    if (b.abschnitte.isEmpty()) return std::nullopt;
    return std::clamp(b.auswahl, 0, int(b.abschnitte.size()) - 1);
}

Layout layout(const Bild& b, QSizeF groesse) {
    Layout l;
    // The rows carry the scroll offset, so they lie where they are painted. Unscrolled, the third
    // row starts at 54 + 2 * 37 = 128.
    double y = kopfHoehe - b.leisteScroll;
    for (qsizetype i = 0; i < b.abschnitte.size(); ++i) {
        l.zeilen.append(QRectF(10, y, seitenleiste - 20, zeilenHoehe));
        y += zeilenHoehe + 4;
    }
    // Independent of the scroll position; five sections give 54 + 5 * 37 = 239.
    l.leisteInhalt = kopfHoehe + b.abschnitte.size() * (zeilenHoehe + 4);
    if (const auto i = gezeigt(b)) {
        const double breite = detailBreite(groesse) - 60;
        // Top margin, title line and gap: 78, the same place where male starts the first card.
        double h = 30 + 34 + 14;
        for (const auto& e : b.abschnitte[*i].eintraege)
            h += karte(nullptr, e, QRectF(0, 0, breite, 0), b.glas) + 14;
        // Swaps the gap after the last card for the bottom margin. A single card of 91 gives 78 +
        // 91 + 14 - 14 + 30 = 199.
        l.detailInhalt = h - 14 + 30;
    }
    return l;
}

void male(QPainter& p, const Bild& b, QSizeF groesse) {
    const Layout l = layout(b, groesse);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF alles(QPointF(0, 0), groesse);
    // Source replaces the pixels together with their alpha. Blending a translucent background
    // would instead mix it with what was there before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(alles, GlasFlaeche::deckend(GlasFlaeche::Material::unterFenster, b.glas));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Sidebar.
    const QRectF leiste(0, 0, seitenleiste, groesse.height());
    p.fillRect(leiste, Farben::srgb(0, 0, 0, 0.12));
    p.save();
    // Keeps scrolled rows and long titles inside the sidebar.
    p.setClipRect(leiste);
    const double kopfY = 16 - b.leisteScroll;
    Logo::maleOrb(p, QRectF(22, kopfY, 24, 24));
    QFont titel = Schrift::system(15, Schrift::Gewicht::halbfett);
    titel.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(titel);
    p.setPen(Qt::white);
    p.drawText(QRectF(22 + 24 + 9, kopfY, seitenleiste - 22 - 33 - 12, 24),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               Texte::text(QStringLiteral("handbuch.titel")));
    const QFont zeilenSchrift = Schrift::system(13);
    for (qsizetype i = 0; i < l.zeilen.size(); ++i) {
        const QRectF& r = l.zeilen[i];
        const bool aktiv = i == b.auswahl;
        if (aktiv) {
            QPainterPath grund;
            grund.addRoundedRect(r, 8, 8);
            p.fillPath(grund, Farben::mitDeckkraft(akzent(), 0.28));
            QPainterPath balken;
            // 3 wide and starting 2 left of the row, so the bar straddles the row's edge.
            balken.addRoundedRect(QRectF(r.left() - 2, r.center().y() - 8, 3, 16), 2, 2);
            p.fillPath(balken, akzent());
        }
        const QColor farbe = aktiv ? QColor(Qt::white) : Farben::srgb(0.68, 0.68, 0.68);
        const auto& a = b.abschnitte[i];
        Piktogramme::male(p, a.symbol, QRectF(r.left() + 11 + 2, r.center().y() - 7, 14, 14),
                          farbe);
        p.setFont(zeilenSchrift);
        p.setPen(farbe);
        // The symbol has a slot of 18 after a margin of 11, then a gap of 10, so the text starts
        // 39 into the row and ends 11 before its right edge.
        const QRectF textFeld(r.left() + 11 + 18 + 10, r.top(), r.width() - 11 - 18 - 10 - 11,
                              r.height());
        p.drawText(
            textFeld, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(zeilenSchrift).elidedText(a.titel, Qt::ElideRight, textFeld.width()));
    }
    p.restore();

    // Detail pane: nothing for an empty manual.
    if (const auto i = gezeigt(b)) {
        const auto& a = b.abschnitte[*i];
        const QRectF detail(seitenleiste, 0, detailBreite(groesse), groesse.height());
        p.save();
        // Scrolled content must not run over the sidebar.
        p.setClipRect(detail);
        double y = 30 - b.detailScroll;
        const double x = detail.left() + 30;
        const double breite = detail.width() - 60;
        Piktogramme::male(p, a.symbol, QRectF(x, y + 5, 24, 24), akzent());
        p.setFont(Schrift::system(26, Schrift::Gewicht::fett));
        p.setPen(Qt::white);
        p.drawText(QRectF(x + 24 + 11, y, breite - 35, 34),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, a.titel);
        y += 34 + 14;
        // The same width as in layout, so the texts wrap alike and the cards end where
        // detailInhalt expects them to.
        for (const auto& e : a.eintraege)
            y += karte(&p, e, QRectF(x, y, breite, 0), b.glas) + 14;
        p.restore();
    }
    p.restore();
}

} // namespace HandbuchMaler
