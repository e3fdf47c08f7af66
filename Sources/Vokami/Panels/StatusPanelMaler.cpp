/*
 * Turns one StatusPanelBild into geometry and then into pixels. layout() walks a running y from
 * the head down to the footer and records a rectangle for each part shown; male() calls layout()
 * itself and hands those rectangles to the small painting functions, one per kind of part. The
 * view uses the same layout() for its size and for hit testing, so clicks match the drawing while
 * both work from the same picture. Fonts come from shared functions because a part must be
 * measured with the font it is drawn with, and several paddings appear both in layout() and in the
 * painting function, so they have to change together.
 */
#include "Vokami/Panels/StatusPanelMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Overlays/Glas/GlasStil.h"
#include "Vokami/Panels/HoverInfo.h"
#include "Vokami/Panels/Piktogramme.h"
#include "Vokami/Panels/StatistikKarte.h"
#include "VokamiCore/Icons/IconBolt.h"
#include "VokamiCore/Icons/IconCopy.h"
#include "VokamiCore/Icons/IconHistory.h"
#include "VokamiCore/Icons/IconMic.h"
#include "VokamiCore/Icons/IconPokal.h"
#include "VokamiCore/Icons/IconPower.h"
#include "VokamiCore/Icons/IconShield.h"
#include "VokamiCore/Icons/IconZahnrad.h"
#include "VokamiCore/Texte/StatusPanelTexte.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace StatusPanelMaler {

namespace {

using Form = QPainterPath (*)(const QRectF&);

QColor cyan() {
    return Farben::srgb(0.49, 0.84, 1.0);
}
QColor gruen() {
    return Farben::srgb(0.3, 0.8, 0.45);
}
QColor amber() {
    return Farben::srgb(0.95, 0.73, 0.3);
}
QColor grau(double weiss, double deckkraft = 1.0) {
    return Farben::srgb(weiss, weiss, weiss, deckkraft);
}
// The platform's system green.
QColor systemGruen() {
    return Farben::srgb(0.204, 0.78, 0.349);
}

// The spacing is in absolute units per character and counts in the font's metrics, so a width has
// to be measured with the font returned here, not with the plain one.
QFont mitAbstand(QFont f, double abstand) {
    f.setLetterSpacing(QFont::AbsoluteSpacing, abstand);
    return f;
}

// Ascent plus descent, without leading. layout() builds its row heights from this, so the rows
// follow the font instead of a fixed number.
double zeilenHoehe(const QFont& f) {
    return QFontMetricsF(f).height();
}

QFont titelSchrift() {
    return mitAbstand(Schrift::system(9.5), 2);
}
QFont pillenSchrift() {
    return Schrift::system(12, Schrift::Gewicht::mittel);
}
QFont zeilenSchrift() {
    return Schrift::system(12);
}
QFont badgeSchrift() {
    return Schrift::system(10);
}
QFont wertSchrift() {
    return Schrift::system(14, Schrift::Gewicht::halbfett);
}
QFont beschriftungSchrift() {
    return mitAbstand(Schrift::system(8), 1);
}
QFont hinweisSchrift() {
    return Schrift::system(11);
}
// A warning wraps between words; only a long run without a space (an address, a path) may
// break anywhere, through zero-width spaces between its characters.
constexpr int hinweisUmbruch = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Walks the text word by word. A run of more than 18 characters gets a zero-width space after each
// character but the last: a word of 18 stays as it is, one of 19 becomes 37 characters long.
QString umbrechbar(const QString& text) {
    constexpr qsizetype langesWort = 18;
    QString aus;
    qsizetype wortAnfang = 0;
    // Runs one step past the last character, so that the end of the text closes the final word
    // just as a space would.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        const QStringView wort = QStringView(text).mid(wortAnfang, i - wortAnfang);
        if (wort.size() > langesWort) {
            for (qsizetype k = 0; k < wort.size(); ++k) {
                aus += wort[k];
                // A break point between the two halves of a surrogate pair would tear one
                // character into two invalid ones.
                if (k + 1 < wort.size() && !wort[k].isHighSurrogate()) aus += QChar(0x200B);
            }
        } else {
            aus += wort;
        }
        // The white space itself is copied, so line breaks and double spaces survive; between two
        // spaces the word is empty and adds nothing.
        if (i < text.size()) aus += text[i];
        wortAnfang = i + 1;
    }
    return aus;
}

// The warning lines under the head: settings that could not be saved first.
QStringList warnungen(const StatusPanelBild& bild) {
    // layout() and male() both build this list, so entry i here belongs to rectangle i in the
    // layout's hinweise.
    QStringList zeilen;
    // An empty string means that the last write worked, and then no line is added.
    if (!bild.schreibfehler.isEmpty())
        zeilen << StatusPanelTexte::speicherfehler(bild.schreibfehler);
    zeilen += bild.hinweise;
    // Done here, before measuring, because the added break points change how many lines a warning
    // takes.
    for (QString& z : zeilen)
        z = umbrechbar(z);
    return zeilen;
}

QPen strich(const QColor& farbe, double breite) {
    return QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Each entry sets one of form and symbol and leaves the other null. fussKnopf() tests form first
// and reads symbol only without it.
struct Fuss {
    StatusPanelZiel ziel;
    Form form;          // a drawn icon shape, or
    const char* symbol; // a pictogram
};

// The order is the order on screen from left to right. layout() takes the positions from this
// table but centres the row with a written-out count of seven, so adding or removing a button
// means changing that sum too.
constexpr Fuss fuesse[] = {
    {StatusPanelZiel::verlauf, &IconHistory::path, nullptr},
    {StatusPanelZiel::erfolge, &IconPokal::path, nullptr},
    {StatusPanelZiel::cheat, nullptr, "questionmark.circle"},
    {StatusPanelZiel::einstellungen, &IconZahnrad::path, nullptr},
    {StatusPanelZiel::handbuch, nullptr, "book"},
    {StatusPanelZiel::einrichtung, &IconShield::path, nullptr},
    {StatusPanelZiel::beenden, &IconPower::path, nullptr},
};

// Pills and hotkey rows have no badge and end in the default. male() asks from kopieren0 onwards,
// so a new target behind that one needs its own case or its badge has no text.
QString hoverText(StatusPanelZiel z) {
    switch (z) {
    case StatusPanelZiel::verlauf:
        return Texte::text(QStringLiteral("hover.verlauf"));
    case StatusPanelZiel::erfolge:
        return Texte::text(QStringLiteral("hover.erfolge"));
    case StatusPanelZiel::cheat:
        return Texte::text(QStringLiteral("hover.cheat"));
    case StatusPanelZiel::einstellungen:
        return Texte::text(QStringLiteral("hover.einstellungen"));
    case StatusPanelZiel::handbuch:
        return Texte::text(QStringLiteral("hover.handbuch"));
    case StatusPanelZiel::einrichtung:
        return Texte::text(QStringLiteral("hover.einrichtung"));
    case StatusPanelZiel::beenden:
        return Texte::text(QStringLiteral("hover.beenden"));
    case StatusPanelZiel::kopieren0:
    case StatusPanelZiel::kopieren1:
        return Texte::text(QStringLiteral("hover.kopieren"));
    default:
        return {};
    }
}

void textLinks(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
               const QColor& farbe) {
    p.setFont(f);
    p.setPen(farbe);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// A shape stroked in a square, brightened and grown by its hover progress.
void icon(QPainter& p, Form form, const QRectF& feld, const QColor& farbe, double breite,
          double hover) {
    p.save();
    // The scaling is combined with the transform already on the painter; replacing that one would
    // lose the offset at which the panel is being drawn.
    p.setTransform(HoverInfo::skalierung(feld, hover), true);
    p.setPen(strich(HoverInfo::aufgehellt(farbe, hover), breite));
    // drawPath() also fills with the current brush, so one left over from an earlier part would
    // fill the outline.
    p.setBrush(Qt::NoBrush);
    p.drawPath(form(feld));
    p.restore();
}

void trenner(QPainter& p, double y) {
    p.fillRect(QRectF(14, y, breite - 28, 1), grau(1, 0.08));
}

void kopf(QPainter& p, const QRectF& r, AppZustand zustand) {
    const double mitteY = r.center().y();
    // An 18-point square around the row's middle, as tall as the head rectangle from layout().
    const QRectF orbFeld(14, mitteY - 9, 18, 18);
    const QPainterPath orb = VokamiOrbPfad::pfad(orbFeld);
    const QPen stift = strich(cyan(), 1.6);
    // The stroke is turned into an area first, so that the glow follows the drawn line and not the
    // surface the path encloses.
    Schatten::male(p, QPainterPathStroker(stift).createStroke(orb), cyan(), 4);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(orb);

    textLinks(p, QRectF(orbFeld.right() + 8, r.top(), 150, r.height()), QStringLiteral("vokami"),
              mitAbstand(Schrift::system(13), 2), Qt::white);

    const QFont f = Schrift::system(11);
    const QString label = Texte::text(StatusPanelTexte::statusLabel(zustand));
    // The state is set from the right edge, and its dot needs the width of the text. A label 60
    // wide starts at 300 - 14 - 60 = 226, and the dot before it spans 214 to 221.
    const double b = QFontMetricsF(f).horizontalAdvance(label);
    const QRectF text(breite - 14 - b, r.top(), b, r.height());
    p.setFont(f);
    p.setPen(Farben::nebentext());
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label);
    QPainterPath punkt;
    punkt.addEllipse(QRectF(text.left() - 5 - 7, mitteY - 3.5, 7, 7));
    Schatten::male(p, punkt, systemGruen(), 4);
    p.fillPath(punkt, systemGruen());
}

void pille(QPainter& p, const QRectF& r, const QString& titel, const QColor& punkt, bool aktiv) {
    QPainterPath form;
    form.addRoundedRect(r, 8, 8);
    p.fillPath(form, aktiv ? Farben::mitDeckkraft(punkt, 0.14) : grau(1, 0.04));
    QPainterPath rand;
    // Half a point inwards, with the radius reduced to match, keeps the whole 1-point frame inside
    // the pill; centred on r it would reach half a point beyond.
    rand.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    p.setPen(QPen(aktiv ? Farben::mitDeckkraft(punkt, 0.45) : grau(1, 0.06), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rand);

    const QFont f = pillenSchrift();
    // Dot, gap and title are centred as one group. In the left pill (12 to 146, centre 79) a title
    // 40 wide gives b = 54, so the dot starts at 52 and the title at 66.
    const double b = 7 + 7 + QFontMetricsF(f).horizontalAdvance(titel);
    const double x = r.center().x() - b / 2;
    QPainterPath kreis;
    kreis.addEllipse(QRectF(x, r.center().y() - 3.5, 7, 7));
    if (aktiv) Schatten::male(p, kreis, Farben::mitDeckkraft(punkt, 0.7), 3);
    p.fillPath(kreis, punkt);
    textLinks(p, QRectF(x + 14, r.top(), b, r.height()), titel, f,
              aktiv ? QColor(Qt::white) : Farben::nebentext());
}

void modusZeile(QPainter& p, const QRectF& zeile, double hover, Form form, const QString& titel,
                const QString& kuerzel) {
    QPainterPath hinterlegt;
    hinterlegt.addRoundedRect(zeile, 7, 7);
    // The highlight's opacity follows the hover progress, so at 0 the fill is there but invisible.
    p.fillPath(hinterlegt, grau(1, 0.07 * hover));
    // The row starts at x 4, so its content begins at 14, in line with the head and the section
    // titles. The 6 above and below is the padding layout() adds to the row height.
    const QRectF innen = zeile.adjusted(10, 6, -10, -6);
    const double mitteY = innen.center().y();
    p.setPen(strich(cyan(), 1.7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(form(QRectF(innen.left(), mitteY - 8, 16, 16)));
    textLinks(p, QRectF(innen.left() + 25, innen.top(), 160, innen.height()), titel,
              zeilenSchrift(), grau(0.9));

    const QFont f = badgeSchrift();
    // 7 points of padding on each side of the text and 2 above and below. layout() counts the same
    // 4 extra points of height when it picks the tallest part of the row.
    const double b = QFontMetricsF(f).horizontalAdvance(kuerzel) + 14;
    const double h = zeilenHoehe(f) + 4;
    const QRectF badge(innen.right() - b, mitteY - h / 2, b, h);
    QPainterPath hinten;
    hinten.addRoundedRect(badge, 5, 5);
    p.fillPath(hinten, grau(1, 0.06));
    p.setFont(f);
    p.setPen(Farben::nebentext());
    p.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, kuerzel);
}

void statMini(QPainter& p, const QRectF& spalte, const QString& symbol, const QString& wert,
              const QString& beschriftung) {
    // Icon and value share the first line and are centred together in the column; the caption
    // follows 2 points below. layout() reserves exactly these two line heights and the gap.
    const QFont wf = wertSchrift();
    const QFont bf = beschriftungSchrift();
    const double wertH = zeilenHoehe(wf);
    const double symbolB = 10;
    const double wertB = QFontMetricsF(wf).horizontalAdvance(wert);
    const double reiheB = symbolB + 4 + wertB;
    const double x = spalte.center().x() - reiheB / 2;
    const double y = spalte.top();
    const QRectF symbolFeld(x, y + wertH / 2 - symbolB / 2, symbolB, symbolB);
    Piktogramme::male(p, symbol, symbolFeld, cyan());

    // One point wider than measured, since drawText() can cut off text that does not fit its
    // rectangle.
    const QRectF wertFeld(x + symbolB + 4, y, wertB + 1, wertH);
    QPainterPath wertPfad;
    // addText() places text by its baseline, hence the ascent; without it the shadow would sit
    // above the value drawn afterwards.
    wertPfad.addText(wertFeld.left(), y + QFontMetricsF(wf).ascent(), wf, wert);
    Schatten::male(p, wertPfad, Farben::mitDeckkraft(cyan(), 0.3), 4);
    p.setFont(wf);
    p.setPen(Qt::white);
    p.drawText(wertFeld, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, wert);

    p.setFont(bf);
    p.setPen(Farben::nebentext());
    p.drawText(QRectF(spalte.left(), y + wertH + 2, spalte.width(), zeilenHoehe(bf)),
               Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, beschriftung.toUpper());
}

void zuletztZeile(QPainter& p, const QRectF& zeile, const QRectF& knopf, double hover,
                  const VerlaufEintrag& eintrag) {
    const QFont f = zeilenSchrift();
    // Shortened by length here and by width below, because 30 wide characters can still be longer
    // than the row. When the second step cuts, the closing quotation mark goes with the end of the
    // text.
    const QString zitat = QStringLiteral("\u201E") + StatusPanelTexte::kuerze(eintrag.text, 30) +
                          QStringLiteral("\u201C");
    // Ends 8 points before the copy button: with the button at x 272 the quote has 272 - 8 - 14 =
    // 250 points.
    const QRectF text(zeile.left() + 14, zeile.top(), knopf.left() - 8 - zeile.left() - 14,
                      zeile.height());
    textLinks(p, text, QFontMetricsF(f).elidedText(zitat, Qt::ElideRight, text.width()), f,
              grau(0.72));
    icon(p, &IconCopy::path, knopf, cyan(), 1.6, hover);
}

void fussKnopf(QPainter& p, const Fuss& fuss, const QRectF& feld, double hover) {
    if (fuss.form) {
        icon(p, fuss.form, feld, grau(0.6), 1.7, hover);
        return;
    }
    p.save();
    p.setTransform(HoverInfo::skalierung(feld, hover), true);
    // Pictograms get 15 of the 16 points, centred, and are scaled about the full button square
    // like the drawn icons.
    const QRectF symbol(feld.center().x() - 7.5, feld.center().y() - 7.5, 15, 15);
    Piktogramme::male(p, QString::fromLatin1(fuss.symbol), symbol,
                      HoverInfo::aufgehellt(grau(0.6), hover));
    p.restore();
}

} // namespace

// y is the next free top edge: each block places its rectangles from it and then moves it on, so
// the order of the blocks is the order on screen. Parts the picture does not have keep their empty
// default rectangles, which later code reads as absent.
StatusPanelLayout layout(const StatusPanelBild& bild) {
    StatusPanelLayout l;
    double y = 0;
    const auto trennerHier = [&] {
        l.trenner.append(y);
        y += 1;
    };
    // Takes 8 points above the title and 2 below. The key is stored rather than the text, which
    // male() looks up when it draws.
    const auto abschnitt = [&](const char* schluessel) {
        const double h = zeilenHoehe(titelSchrift());
        l.abschnitte.append({QRectF(14, y + 8, breite - 28, h), QString::fromLatin1(schluessel)});
        y += 8 + h + 2;
    };
    const auto ziel = [&](StatusPanelZiel z, const QRectF& r) { l.ziele[std::size_t(z)] = r; };

    l.kopf = QRectF(14, 12, breite - 28, 18);
    // The head ends at 42, the first divider lies there and takes one point, so what follows
    // starts at 43.
    y = 12 + 18 + 12;
    trennerHier();
    if (const QStringList zeilen = warnungen(bild); !zeilen.isEmpty()) {
        const QFontMetricsF m(hinweisSchrift());
        for (const QString& h : zeilen) {
            // The height of 1e6 leaves the text free to wrap at 272 points. Font and flags have to
            // be those male() draws with, or lines would be cut off or leave gaps.
            const double hoehe =
                m.boundingRect(QRectF(0, 0, breite - 28, 1e6), hinweisUmbruch, h).height();
            l.hinweise.append(QRectF(14, y + 8, breite - 28, hoehe));
            y += 8 + hoehe;
        }
        // Closes the group once, after the last warning. Two warnings 13 high take 8 + 13 + 8 + 13
        // + 8 = 50 points plus the divider, moving the rest of the panel from 43 to 94.
        y += 8;
        trennerHier();
    }

    const double pilleH = 6 + zeilenHoehe(pillenSchrift()) + 6;
    // (300 - 24 - 8) / 2 = 134, so the left pill spans 12 to 146 and the right one 154 to 288.
    const double pilleB = (breite - 24 - 8) / 2;
    abschnitt("verhalten.modus");
    ziel(StatusPanelZiel::dsgvo, QRectF(12, y, pilleB, pilleH));
    ziel(StatusPanelZiel::fast, QRectF(12 + pilleB + 8, y, pilleB, pilleH));
    y += pilleH + 6;
    trennerHier();
    abschnitt("panel.darstellung");
    ziel(StatusPanelZiel::transparent, QRectF(12, y, pilleB, pilleH));
    ziel(StatusPanelZiel::solide, QRectF(12 + pilleB + 8, y, pilleB, pilleH));
    y += pilleH + 6;
    trennerHier();

    abschnitt("panel.modi");
    // The tallest of icon, title and badge sets the height, and both hotkey rows share it.
    const double zeileH =
        6 + std::max({16.0, zeilenHoehe(zeilenSchrift()), zeilenHoehe(badgeSchrift()) + 4}) + 6;
    ziel(StatusPanelZiel::zeileDiktat, QRectF(4, y, breite - 8, zeileH));
    y += zeileH;
    ziel(StatusPanelZiel::zeileAktion, QRectF(4, y, breite - 8, zeileH));
    y += zeileH;
    trennerHier();

    // Without a counted dictation l.stats stays empty, and male() skips the whole section on that.
    if (bild.werte.diktate >= 1) {
        abschnitt("panel.stats");
        const double h = zeilenHoehe(wertSchrift()) + 2 + zeilenHoehe(beschriftungSchrift());
        l.stats = QRectF(14, y + 2, breite - 28, h);
        y += 2 + h + 6;
        trennerHier();
    }

    abschnitt("panel.zuletzt");
    // 14 is the edge of the copy button, the least the row must hold between its paddings.
    const double zuletztH = 6 + std::max(14.0, zeilenHoehe(zeilenSchrift())) + 6;
    // With fewer than two results the remaining rows and their copy targets stay empty, so they
    // cannot be hit. The section title is placed even when there are none.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, bild.zuletzt.size()); ++i) {
        l.zuletzt[std::size_t(i)] = QRectF(0, y, breite, zuletztH);
        ziel(i == 0 ? StatusPanelZiel::kopieren0 : StatusPanelZiel::kopieren1,
             QRectF(breite - 14 - 14, y + zuletztH / 2 - 7, 14, 14));
        y += zuletztH;
    }
    trennerHier();

    l.footer = QRectF(0, y, breite, 11 + 16 + 11);
    // Seven buttons of 16 and six gaps of 16 make 208, so the first starts at 46 and the last ends
    // at 46 + 6 * 32 + 16 = 254, leaving 46 on the right as well.
    const double reihe = 7 * 16 + 6 * 16;
    double x = (breite - reihe) / 2;
    for (const Fuss& f : fuesse) {
        ziel(f.ziel, QRectF(x, y + 11, 16, 16));
        x += 32;
    }
    y += l.footer.height();
    l.hoehe = y;
    return l;
}

void male(QPainter& p, const StatusPanelBild& bild, double jetzt) {
    const StatusPanelLayout l = layout(bild);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The background replaces the pixels below it, alpha included. Blended instead, a translucent
    // fill would add to whatever was already there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // bild.solide wins over bild.glas for the fill, while the two look pills below go on showing
    // bild.glas.
    p.fillRect(QRectF(0, 0, breite, l.hoehe),
               bild.solide ? GlasStil::fenster()
                           : GlasFlaeche::fuellung(GlasFlaeche::Material::hudFenster, bild.glas));
    // Has to be back before anything else is drawn, or each translucent fill would replace the
    // background instead of lying on it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const auto hover = [&](StatusPanelZiel z) { return bild.hoverVon(z).wert(jetzt); };

    kopf(p, l.kopf, bild.zustand);
    const QStringList zeilen = warnungen(bild);
    for (qsizetype i = 0; i < l.hinweise.size() && i < zeilen.size(); ++i) {
        // Same font and flags as the measurement in layout().
        p.setFont(hinweisSchrift());
        p.setPen(amber());
        p.drawText(l.hinweise[i], hinweisUmbruch, zeilen[i]);
    }
    for (double y : l.trenner)
        trenner(p, y);
    for (const auto& a : l.abschnitte)
        textLinks(p, a.rechteck, Texte::text(a.schluessel), titelSchrift(), Farben::nebentext());

    // Each pair of pills shows one flag and its opposite, so exactly one of the two is active.
    pille(p, l.ziel(StatusPanelZiel::dsgvo), Texte::text(QStringLiteral("verhalten.dsgvo.kurz")),
          gruen(), bild.dsgvo);
    pille(p, l.ziel(StatusPanelZiel::fast), Texte::text(QStringLiteral("verhalten.fast.kurz")),
          cyan(), !bild.dsgvo);
    pille(p, l.ziel(StatusPanelZiel::transparent),
          Texte::text(QStringLiteral("darstellung.transparent")), cyan(), bild.glas);
    pille(p, l.ziel(StatusPanelZiel::solide), Texte::text(QStringLiteral("darstellung.solide")),
          amber(), !bild.glas);

    modusZeile(p, l.ziel(StatusPanelZiel::zeileDiktat), hover(StatusPanelZiel::zeileDiktat),
               &IconMic::path, Texte::text(QStringLiteral("tasten.diktat")), bild.diktatKuerzel);
    modusZeile(p, l.ziel(StatusPanelZiel::zeileAktion), hover(StatusPanelZiel::zeileAktion),
               &IconBolt::path, Texte::text(QStringLiteral("tasten.aktion")), bild.aktionKuerzel);

    if (!l.stats.isEmpty()) {
        // Three equal columns, each about 90.7 of the 272 points wide.
        const double b = l.stats.width() / 3;
        const auto spalte = [&](int i) {
            return QRectF(l.stats.left() + i * b, l.stats.top(), b, l.stats.height());
        };
        // Numbers as the interface language writes them, like the statistics cards.
        statMini(p, spalte(0), QStringLiteral("text.bubble"),
                 StatistikKarte::woerterFmt(double(bild.werte.woerter)),
                 Texte::text(QStringLiteral("stats.woerter")));
        statMini(p, spalte(1), QStringLiteral("clock"),
                 StatistikKarte::zeitFmt(bild.werte.sekundenGespart),
                 Texte::text(QStringLiteral("stats.zeitGespart")));
        statMini(p, spalte(2), QStringLiteral("flame.fill"), QString::number(bild.werte.streakTage),
                 Texte::text(QStringLiteral("stats.streak")));
    }

    for (qsizetype i = 0; i < std::min<qsizetype>(2, bild.zuletzt.size()); ++i) {
        const auto z = i == 0 ? StatusPanelZiel::kopieren0 : StatusPanelZiel::kopieren1;
        zuletztZeile(p, l.zuletzt[std::size_t(i)], l.ziel(z), hover(z), bild.zuletzt[i]);
    }

    p.fillRect(QRectF(0, l.footer.top(), breite, 1), grau(1, 0.08));
    for (const Fuss& f : fuesse)
        fussKnopf(p, f, l.ziel(f.ziel), hover(f.ziel));

    // Badges last, over everything; they appear at once, without a move of their own.
    for (std::size_t i = std::size_t(StatusPanelZiel::kopieren0);
         i < std::size_t(StatusPanelZiel::anzahl); ++i) {
        // Relies on the enum's order: from kopieren0 up to anzahl, each value is a button with a
        // hover text.
        const auto z = StatusPanelZiel(i);
        // Asks for the state the hover is heading to, not its progress. The rectangle is checked
        // because a copy button can vanish with its result while its hover is still set.
        if (bild.hoverVon(z).ziel() && !l.ziel(z).isEmpty())
            HoverInfo::maleBadge(p, l.ziel(z), hoverText(z), false, QRectF(0, 0, breite, l.hoehe));
    }
    p.restore();
}

} // namespace StatusPanelMaler
