/*
 * Works out where the parts of the history window lie and paints them, both from one
 * GlasVerlaufBild. rahmen places the fixed parts, and fuelleKarten adds the entry cards when they
 * are needed; layout joins the two, while statistik and atemBereich get by with the first. ziel
 * turns a point into a target and rechteck turns a target back into a rectangle, both on a Layout
 * built by the same steps as the one male paints. Clicks, tooltips and pixels therefore agree as
 * long as they come from the same picture. Nothing is kept between calls.
 */
#include "Vokami/Panels/GlasVerlaufMaler.h"

#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Panels/HoverInfo.h"
#include "Vokami/Panels/Logo.h"
#include "Vokami/Panels/PanelGlasKarte.h"
#include "Vokami/Panels/Piktogramme.h"
#include "Vokami/Panels/StatistikKarte.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>

#include <algorithm>

namespace GlasVerlaufMaler {

namespace {

// The divider takes the row below the header, so the strip or the list starts 51 below the card's
// top.
constexpr double kopfHoehe = 50;
// Room above the first entry's card and below the last.
constexpr double listenRand = 14;
constexpr double knopf = 16;

// The tooltip text of a target. The header has none and ends at the empty string, for which male
// draws no badge.
QString hilfe(const GlasVerlaufBild::Ziel& z) {
    switch (z.art) {
    case GlasVerlaufBild::Ziel::Art::leeren:
        return Texte::text(QStringLiteral("hover.leeren"));
    case GlasVerlaufBild::Ziel::Art::schliessen:
        return Texte::text(QStringLiteral("hover.schliessen"));
    case GlasVerlaufBild::Ziel::Art::karte:
        return Texte::text(VerlaufKarte::hilfeSchluessel(z.knopf));
    case GlasVerlaufBild::Ziel::Art::kopf:
        break;
    }
    return {};
}

// Draws a header symbol for a hover factor f, 0 at rest and 1 under the pointer. The hover
// transform is combined with the painter's current one, so the button still follows the entrance.
// The symbol is inset by 2 on each side and fills 12 of the 16 points.
void maleKopfKnopf(QPainter& p, const QRectF& r, const QString& symbol, double f) {
    p.save();
    p.setTransform(HoverInfo::skalierung(r, f), true);
    Piktogramme::male(p, symbol, r.adjusted(2, 2, -2, -2),
                      HoverInfo::aufgehellt(Farben::srgb(1, 1, 1, 0.55), f));
    p.restore();
}

} // namespace

namespace {

// Everything but the entries' cards.
Layout rahmen(const GlasVerlaufBild& b) {
    Layout l;
    // Centred: (560 - 460) / 2 = 50 and (660 - 560) / 2 = 50, so the card spans x 50 to 510 and y
    // 50 to 610.
    l.karte = QRectF(
        QPointF((fenster.width() - karte.width()) / 2.0, (fenster.height() - karte.height()) / 2.0),
        QSizeF(karte));
    l.kopf = QRectF(l.karte.left(), l.karte.top(), l.karte.width(), kopfHoehe);
    // Placed from the right: close starts at 510 - 18 - 16 = 476, clear at 476 - 9 - 16 = 451. An
    // empty history has no clear button, and a button without a rectangle is neither painted nor
    // hit.
    if (b.knoepfe) {
        const double y = l.kopf.center().y() - knopf / 2;
        l.schliessen = QRectF(l.kopf.right() - 18 - knopf, y, knopf, knopf);
        if (!b.eintraege.isEmpty())
            l.leeren = QRectF(l.schliessen->left() - 9 - knopf, y, knopf, knopf);
    }
    double y = l.kopf.bottom() + 1; // the divider
    // Without a counted dictation the list moves up into the strip's place, to y 101.
    if (b.werte.diktate >= 1) {
        l.statistik = QRectF(l.karte.left(), y, l.karte.width(), StatistikKarte::hoehe);
        y += StatistikKarte::hoehe;
    }
    l.liste = QRectF(l.karte.left(), y, l.karte.width(), l.karte.bottom() - y);
    return l;
}

// The entries' cards, laid out below the strip (their text makes this the costly part).
void fuelleKarten(Layout& l, const GlasVerlaufBild& b) {
    const double breite = l.karte.width() - 32;
    double inhalt = listenRand;
    for (const VerlaufEintrag& e : b.eintraege) {
        Layout::Karte k{e.id, {}, VerlaufKarte::layout(e, b.karte(e.id), breite)};
        // inhalt is still this card's offset here and grows only afterwards. Scrolling shifts the
        // cards but not inhalt, so maxScroll does not depend on the scroll position.
        k.ort = QPointF(l.liste.left() + 16, l.liste.top() + inhalt - b.scroll);
        inhalt += k.l.groesse.height() + 10;
        l.karten.append(k);
    }
    // Takes back the gap after the last card and adds the lower margin. Two cards of 100 give 14 +
    // 110 + 110 = 234, then 234 - 10 + 14 = 238.
    l.inhalt = b.eintraege.isEmpty() ? 0 : inhalt - 10 + listenRand;
    l.maxScroll = std::max(0.0, l.inhalt - l.liste.height());
}

} // namespace

Layout layout(const GlasVerlaufBild& b) {
    Layout l = rahmen(b);
    fuelleKarten(l, b);
    return l;
}

std::optional<QRectF> statistik(const GlasVerlaufBild& b) {
    return rahmen(b).statistik;
}

std::optional<QRect> atemBereich(const GlasVerlaufBild& b) {
    // The glow and the float reach this far beyond the strip; downwards it stops short of
    // the first card's rim, which an unscrolled list draws from one pixel above its top.
    constexpr int atemRand = 14;
    const auto s = statistik(b);
    if (!s) return std::nullopt;
    // Rounding outwards to whole pixels adds less than 1 at the bottom, so the area ends less than
    // 13 below the list's top. That stays within the limit male checks before it leaves out the
    // cards.
    return s->toAlignedRect().adjusted(1, -atemRand, -1, int(listenRand) - 2);
}

// Finds the target under a point in window coordinates. Close and clear lie inside the header, so
// they must be tested before it.
std::optional<GlasVerlaufBild::Ziel> ziel(const Layout& l, QPointF punkt) {
    using Art = GlasVerlaufBild::Ziel::Art;
    if (l.schliessen && l.schliessen->contains(punkt))
        return GlasVerlaufBild::Ziel{Art::schliessen, {}};
    if (l.leeren && l.leeren->contains(punkt)) return GlasVerlaufBild::Ziel{Art::leeren, {}};
    if (l.kopf.contains(punkt)) return GlasVerlaufBild::Ziel{Art::kopf, {}};
    // Cards keep their positions when they are scrolled out of the list, so without this test a
    // button hidden behind the strip or below the card could still be hit.
    if (!l.liste.contains(punkt)) return std::nullopt;
    for (const auto& k : l.karten) {
        const QPointF lokal = punkt - k.ort;
        // The loop variable hides the constant of the same name.
        for (auto knopf : {VerlaufKarte::Knopf::lernen, VerlaufKarte::Knopf::rohtext,
                           VerlaufKarte::Knopf::kopieren, VerlaufKarte::Knopf::einfuegen,
                           VerlaufKarte::Knopf::hinzufuegen}) {
            // Rectangles are relative to the card's corner, hence lokal. The hit area reaches 3
            // further on each side; a button the card does not have is skipped.
            const auto r = k.l.knopf(knopf);
            if (r && r->adjusted(-3, -3, 3, 3).contains(lokal))
                return GlasVerlaufBild::Ziel{Art::karte, k.id, knopf};
        }
    }
    return std::nullopt;
}

// The way back from ziel, without its hit margin. A card's button is looked up by entry id, so a
// target whose entry or button is gone gives an empty rectangle, while one scrolled out of view
// still gives its place.
QRectF rechteck(const Layout& l, const GlasVerlaufBild::Ziel& z) {
    using Art = GlasVerlaufBild::Ziel::Art;
    switch (z.art) {
    case Art::schliessen:
        return l.schliessen.value_or(QRectF());
    case Art::leeren:
        return l.leeren.value_or(QRectF());
    case Art::kopf:
        return l.kopf;
    case Art::karte:
        for (const auto& k : l.karten)
            if (k.id == z.id)
                if (const auto r = k.l.knopf(z.knopf)) return r->translated(k.ort);
        return {};
    }
    return {};
}

void male(QPainter& p, const GlasVerlaufBild& b) {
    Layout l = rahmen(b);
    // A paint of the statistics strip and its glow alone (its breath) reaches at most the
    // room above the first card of an unscrolled list: the cards and the tooltip stay as
    // they are on screen.
    const bool alles = b.bereich.isEmpty() || b.hover || b.scroll > 0 ||
                       b.bereich.bottom() > l.liste.top() + listenRand - 1;
    // A hover makes alles true, so the cards are present when rechteck looks up the tooltip's
    // button at the end.
    if (alles) fuelleKarten(l, b);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Entrance: from 90 % about the bottom centre, 22 points lower, transparent.
    const double e = b.eingang;
    // At e = 0.5 the card has 95 % of its size, half its opacity and sits 11 lower. Only the
    // opacity is clamped: an e above 1 makes the card slightly larger and higher for that frame.
    const double s = 0.9 + 0.1 * e;
    const QPointF anker(l.karte.center().x(), l.karte.bottom());
    p.setOpacity(std::clamp(e, 0.0, 1.0));
    // The painter applies these in reverse: anchor to the origin, scale, back again, then the
    // drop. The scaling thus leaves the bottom centre where it is.
    p.translate(0, 22 * (1 - e));
    p.translate(anker);
    p.scale(s, s);
    p.translate(-anker);

    PanelGlasKarte::male(p, l.karte, b.solide, b.bereich);
    p.save();
    p.setClipPath(PanelGlasKarte::form(l.karte));

    // Header.
    Logo::maleOrb(p, QRectF(l.kopf.left() + 18, l.kopf.center().y() - 10, 20, 20));
    p.setFont(Schrift::system(15, Schrift::Gewicht::halbfett));
    p.setPen(Qt::white);
    p.drawText(QRectF(l.kopf.left() + 18 + 20 + 9, l.kopf.top(), 300, l.kopf.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               Texte::text(QStringLiteral("verlauf.titel")));
    const auto hoverF = [&](GlasVerlaufBild::Ziel::Art art) {
        return b.hover && b.hover->art == art ? 1.0 : 0.0;
    };
    if (l.leeren)
        maleKopfKnopf(p, *l.leeren, QStringLiteral("trash"),
                      hoverF(GlasVerlaufBild::Ziel::Art::leeren));
    if (l.schliessen)
        maleKopfKnopf(p, *l.schliessen, QStringLiteral("xmark"),
                      hoverF(GlasVerlaufBild::Ziel::Art::schliessen));
    p.fillRect(QRectF(l.karte.left(), l.kopf.bottom(), l.karte.width(), 1),
               Farben::srgb(1, 1, 1, 0.12));

    if (l.statistik)
        StatistikKarte::male(p, *l.statistik, b.werte, b.akzent, b.statistikAn, b.statistikAtem);

    if (alles && b.eintraege.isEmpty()) {
        // Empty state: orb, title and text, centred in the remaining space.
        const QRectF r = l.liste.adjusted(30, 30, -30, -30);
        const QFont titel = Schrift::system(17, Schrift::Gewicht::halbfett);
        const QFont text = Schrift::system(13);
        TextBlock::Optionen o;
        o.maxBreite = r.width();
        const TextBlock t1(Texte::text(QStringLiteral("verlauf.leer.titel")), titel, o);
        const TextBlock t2(Texte::text(QStringLiteral("verlauf.leer.text")), text, o);
        // The same sequence as painted below; half of it goes above the middle of the free space.
        const double hoehe = 44 + 12 + t1.groesse().height() + 12 + t2.groesse().height();
        double y = r.center().y() - hoehe / 2;
        Logo::maleOrb(p, QRectF(r.center().x() - 22, y, 44, 44));
        y += 44 + 12;
        p.setPen(Qt::white);
        t1.male(p, QPointF(r.center().x() - t1.groesse().width() / 2, y));
        y += t1.groesse().height() + 12;
        p.setPen(Farben::srgb(1, 1, 1, 0.55));
        // Centred line by line.
        p.setFont(text);
        // t2 serves only for its height; the painter wraps the text itself, to the same width.
        p.drawText(QRectF(r.left(), y, r.width(), t2.groesse().height() + 2),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   Texte::text(QStringLiteral("verlauf.leer.text")));
    } else if (alles) {
        p.save();
        // Intersected with the card's clip instead of replacing it, so the card's outline still
        // cuts the lowest entries.
        p.setClipRect(l.liste, Qt::IntersectClip);
        for (const auto& k : l.karten) {
            // Cards wholly above or below the visible list are skipped; one that is partly inside
            // is drawn and clipped.
            if (k.ort.y() > l.liste.bottom() || k.ort.y() + k.l.groesse.height() < l.liste.top())
                continue;
            const VerlaufEintrag* e = nullptr;
            for (const auto& x : b.eintraege)
                if (x.id == k.id) e = &x;
            if (!e) continue;
            std::optional<VerlaufKarte::Knopf> hover;
            if (b.hover && b.hover->art == GlasVerlaufBild::Ziel::Art::karte && b.hover->id == k.id)
                hover = b.hover->knopf;
            VerlaufKarte::male(p, k.ort, *e, b.karte(k.id), k.l, b.hervorID == k.id, b.akzent,
                               hover);
        }
        p.restore();
    }
    // The first restore drops the card's clip, the second the entrance's transform and opacity.
    p.restore();
    p.restore();
    // The tooltip over everything, unscaled.
    if (b.hover && b.hover->art != GlasVerlaufBild::Ziel::Art::kopf) {
        const QString text = hilfe(*b.hover);
        const QRectF r = rechteck(l, *b.hover);
        if (!text.isEmpty() && !r.isEmpty())
            HoverInfo::maleBadge(p, r, text, true, QRectF(QPointF(0, 0), QSizeF(fenster)));
    }
}

} // namespace GlasVerlaufMaler
