/*
 * Paints one HUD frame into a window of a given size. The public male() first lays the opaque
 * plate, if wanted, in window coordinates, then moves and scales the painter so that a fixed 320 ×
 * 150 content box sits in the window's centre; the parts after that are measured in this box. They
 * go on back to front: visualisation, lock badge, error card, achievement card. The caller's
 * Zwischenbilder are passed through to the parts that reuse an image. The achievement card is laid
 * out by one struct that erfolgFlaeche() also uses, so the reported area follows the drawn card.
 */
#include "Vokami/Overlays/HUD/HUDMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/Symbole.h"
#include "Vokami/Malen/TextBlock.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "Vokami/Overlays/Glas/GlasStil.h"
#include "Vokami/Overlays/HUD/EnergyViz.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPainter>

#include <algorithm>

using Farben::mitDeckkraft;
using Schrift::Gewicht;

namespace HUDMaler {
namespace {

const QRectF inhalt(0, 0, inhaltBreite, inhaltHoehe);

QPainterPath karte(const QRectF& r, double radius) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRoundedRect(r, radius, radius);
    return p;
}

// Card body: shadow, material, inner rim.
void maleKarte(QPainter& p, const QRectF& r, const QColor& akzent, double schatten,
               double schattenRadius, double rand, bool solide) {
    const QPainterPath form = karte(r, 14);
    Schatten::male(p, form, mitDeckkraft(akzent, schatten), schattenRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(GlasStil::duennesMaterial(solide));
    p.drawPath(form);
    p.setBrush(Qt::NoBrush);
    // A pen of width 1 straddles its path, so the path is inset by 0.5, and its radius reduced
    // from 14 to 13.5, to keep the whole rim inside the card.
    p.setPen(QPen(mitDeckkraft(akzent, rand), 1));
    p.drawPath(karte(r.adjusted(0.5, 0.5, -0.5, -0.5), 13.5));
}

// Scales the painter about the content's centre and fades it for a transition.
void uebergang(QPainter& p, double anteil, double vonSkala) {
    // From 0.85, an anteil of 0 gives scale 0.85, 1 gives 1 and an overshoot of 1.05 gives 1.0075.
    // The painter's transform and opacity stay changed, so callers wrap this in save() and
    // restore().
    const double s = vonSkala + (1 - vonSkala) * anteil;
    p.translate(inhalt.center());
    p.scale(s, s);
    p.translate(-inhalt.center());
    // Unlike the scale, the opacity must not follow an overshoot past 1. It multiplies what the
    // painter already has.
    p.setOpacity(p.opacity() * std::clamp(anteil, 0.0, 1.0));
}

// The styles draw into a layer of their own, so the edge masks touch only the visualisation and
// not the plate already on p, and the fade applies to the finished picture as a whole.
void maleViz(QPainter& p, const HUDBild& b, Zwischenbilder& zwischen) {
    Ebene ebene(p, inhalt);
    QPainter& m = ebene.maler();
    if (b.stil == HUDStil::energie)
        EnergyViz{b.progress, b.level, b.t, b.palette}.male(m, inhalt.size(), &zwischen.glut);
    else
        HUDAltViz{b.stil, b.progress, b.level, b.t, b.palette}.male(m, inhalt.size());
    const QColor weiss(Qt::white);
    const QColor klar(255, 255, 255, 0);
    // Both masks run from clear to white and back, so lines fade out before the box ends instead
    // of being cut off: over 7.5 units at top and bottom (5 % of 150), and over 44.8 at left and
    // right (14 % of 320).
    ebene.maskiere(Qt::Vertical, 0, inhaltHoehe,
                   {{0, klar}, {0.05, weiss}, {0.95, weiss}, {1, klar}});
    ebene.maskiere(Qt::Horizontal, 0, inhaltBreite,
                   {{0, klar}, {0.14, weiss}, {0.86, weiss}, {1, klar}});
    ebene.setzeAuf(p, QPainter::CompositionMode_SourceOver, std::clamp(b.vizDeckkraft, 0.0, 1.0));
}

// The achievement card's title and name, and the card they make, in content coordinates.
struct ErfolgAufbau {
    TextBlock titel;
    TextBlock name;
    double stapel;
    QRectF karte;

    static constexpr double symbol = 18;
    static constexpr double schatten = 16;

    // stapel is computed from titel and name, so these must stay declared before it: members are
    // initialised in declaration order.
    explicit ErfolgAufbau(const QString& text)
        : titel(Texte::text(QStringLiteral("erfolg.titel")), Schrift::system(8.5, Gewicht::fett),
                {.zeichenAbstand = 0.9})
        , name(text, Schrift::system(14, Gewicht::halbfett), {})
        , stapel(titel.groesse().height() + 1 + name.groesse().height()) {
        const double spalte = std::max(titel.groesse().width(), name.groesse().width());
        // Padding, symbol, gap, text column, padding: a column 100 wide gives 16 + 18 + 9 + 100 +
        // 16 = 159. The height is at least 40, as the symbol's 18 counts when the text is lower.
        const QSizeF g(16 + symbol + 9 + spalte + 16, 11 + std::max(symbol, stapel) + 11);
        karte = QRectF(inhalt.center().x() - g.width() / 2, inhalt.center().y() - g.height() / 2,
                       g.width(), g.height());
    }
};

void maleErfolg(QPainter& p, const HUDBild::Karte& k, bool solide) {
    const QColor gold = HexFarbe::farbe(QStringLiteral("#FFD66B"));
    const ErfolgAufbau a(k.text);
    const TextBlock& titel = a.titel;
    const TextBlock& name = a.name;
    const double symbol = ErfolgAufbau::symbol;
    const double stapel = a.stapel;
    const QRectF& r = a.karte;

    // Keeps the scale and opacity set by uebergang() from reaching whatever is drawn next.
    p.save();
    uebergang(p, k.anteil, 0.85);
    maleKarte(p, r, gold, 0.4, ErfolgAufbau::schatten, 0.5, solide);
    const QRectF feld(r.left() + 16, r.center().y() - symbol / 2, symbol, symbol);
    const QPainterPath pokal = Symbole::pokal(feld);
    Schatten::male(p, pokal, mitDeckkraft(gold, 0.8), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(pokal);
    const double x = feld.right() + 9;
    // Centres the two text lines as one block. The gap of 1 between them below must match the one
    // counted in stapel.
    const double y = r.center().y() - stapel / 2;
    p.setPen(mitDeckkraft(gold, 0.9));
    titel.male(p, {x, y});
    p.setPen(Qt::white);
    name.male(p, {x, y + titel.groesse().height() + 1});
    p.restore();
}

void maleFehler(QPainter& p, const HUDBild::Karte& k, bool solide) {
    const QColor rot = HexFarbe::farbe(QStringLiteral("#FF6B6B"));
    const double symbol = 16;
    const double maxKarte = inhaltBreite - 32;
    // The text gets what the widest card leaves: 288 − 28 for both paddings − 16 − 8 = 236. The
    // card's width then adds up to 288 at most, 16 clear of the content's edge on each side.
    const TextBlock text(k.text, Schrift::system(13, Gewicht::mittel),
                         {.maxBreite = maxKarte - 28 - symbol - 8, .maxZeilen = 3});
    const double innenH = std::max(symbol, text.groesse().height());
    const QSizeF g(14 + symbol + 8 + text.groesse().width() + 14, 10 + innenH + 10);
    const QRectF r(inhalt.center().x() - g.width() / 2, inhalt.center().y() - g.height() / 2,
                   g.width(), g.height());

    p.save();
    uebergang(p, k.anteil, 0.96);
    maleKarte(p, r, rot, 0.25, 12, 0.45, solide);
    const QRectF feld(r.left() + 14, r.center().y() - symbol / 2, symbol, symbol);
    p.setPen(Qt::NoPen);
    p.setBrush(rot);
    p.drawPath(Symbole::warnung(feld));
    p.setPen(Qt::white);
    text.male(p, {feld.right() + 8, r.center().y() - text.groesse().height() / 2});
    p.restore();
}

// Draws the lock badge as a disc 24 across, centred, from 122 to 146 in the content's height of
// 150.
void maleSperre(QPainter& p, double deckkraft, const HUDPalette& palette, bool solide,
                Zwischenbild& zwischen) {
    const double symbol = 12;
    const double d = symbol + 12;
    const QRectF kreis(inhalt.center().x() - d / 2, inhalt.bottom() - 4 - d, d, d);
    p.save();
    p.setOpacity(p.opacity() * std::clamp(deckkraft, 0.0, 1.0));
    // The braces name the values the lambda's picture depends on; anything further it comes to
    // read belongs there too. The opacity is set on the painter outside, so the picture itself is
    // drawn at full strength.
    zwischen.male(p, kreis, {palette.mitte, solide}, [&](QPainter& m) {
        m.setPen(Qt::NoPen);
        m.setBrush(GlasStil::duennesMaterial(solide));
        m.drawEllipse(kreis);
        m.setBrush(palette.mitte);
        // An inset of 6 on each side leaves the 12 units of symbol.
        m.drawPath(Symbole::schloss(kreis.adjusted(6, 6, -6, -6)));
    });
    p.restore();
}

} // namespace

// The floor of 0.1 keeps the plate from becoming empty or inverted at a zero or negative scale. At
// scale 1 in a 360 × 180 window it starts at (20, 15) and has corners of radius 26.
QPainterPath opakeForm(QSizeF fenster, double groesse) {
    const double g = std::max(groesse, 0.1);
    const QSizeF s(inhaltBreite * g, inhaltHoehe * g);
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRoundedRect(QRectF((fenster.width() - s.width()) / 2, (fenster.height() - s.height()) / 2,
                            s.width(), s.height()),
                     26 * g, 26 * g);
    return p;
}

QRectF erfolgFlaeche(QSizeF fenster, double groesse, const QString& text) {
    // The card's spring overshoots its size by a few per cent.
    const double rand = ErfolgAufbau::schatten + 4;
    const QRectF k = ErfolgAufbau(text).karte.adjusted(-rand, -rand, rand, rand);
    const QPointF mitte(fenster.width() / 2, fenster.height() / 2);
    // The same mapping as the painter's in male(): distance from the content's centre, times the
    // scale, from the window's centre. Change both together, or the reported area leaves the card.
    return {mitte + (k.topLeft() - inhalt.center()) * groesse, k.size() * groesse};
}

// For single frames: the images last for this call only, so nothing carries over to the next one.
void male(QPainter& p, QSizeF fenster, const HUDBild& b) {
    Zwischenbilder einmalig;
    male(p, fenster, b, einmalig);
}

void male(QPainter& p, QSizeF fenster, const HUDBild& b, Zwischenbilder& zwischen) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (b.solide) {
        // Has to come before the painter is moved, because opakeForm() already answers in window
        // coordinates with the scale worked in.
        const QPainterPath platte = opakeForm(fenster, b.groesse);
        zwischen.platte.male(p, platte.boundingRect(), {b.groesse}, [&](QPainter& m) {
            m.setPen(Qt::NoPen);
            m.setBrush(GlasStil::fenster());
            m.drawPath(platte);
        });
    }
    // Points pass through these calls from last to first: the content's centre goes to the origin,
    // is scaled there, then lands on the window's centre. Another order would shift the content as
    // the scale changes.
    p.translate(fenster.width() / 2, fenster.height() / 2);
    p.scale(b.groesse, b.groesse);
    p.translate(-inhalt.center());

    // The order is the stacking: cards cover the visualisation and the badge, and an achievement
    // covers an error shown at the same time.
    if (b.vizAktiv && b.vizDeckkraft > 0) maleViz(p, b, zwischen);
    if (b.sperre > 0) maleSperre(p, b.sperre, b.palette, b.solide, zwischen.sperre);
    if (b.fehler.anteil > 0) maleFehler(p, b.fehler, b.solide);
    if (b.erfolg.anteil > 0) maleErfolg(p, b.erfolg, b.solide);
    p.restore();
}

} // namespace HUDMaler
