/*
 * Draws the shared pieces of the film's scenes from a few primitives. Filled rectangles go through
 * rundRechteck, on which kapsel, the window card and the toggle's track build, while round shapes
 * come from kreis and get their glow or shadow from Schatten. State changed on the caller's
 * painter is saved and restored, and opacities are multiplied onto the painter's own, so a part
 * fades along with whatever surrounds it.
 */
#include "Vokami/Render/DemoTeile.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Live/AIFarben.h"
#include "Vokami/Panels/Piktogramme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace DemoTeile {

QColor ai(int index) {
    return aiFarben().at(index);
}

QColor weiss(double deckkraft) {
    return Farben::srgb(1, 1, 1, deckkraft);
}

// Copies of a Text share one TextBlock; only the colour is held per copy.
Text::Text(const QString& text, const QFont& schrift, QColor farbe, TextBlock::Optionen optionen)
    : block_(std::make_shared<TextBlock>(text, schrift, std::move(optionen)))
    , farbe_(farbe) {}

void Text::male(QPainter& p, QPointF obenLinks, double deckkraft) const {
    if (deckkraft <= 0) return;
    p.save();
    p.setOpacity(p.opacity() * std::min(deckkraft, 1.0));
    p.setPen(farbe_);
    block_->male(p, obenLinks);
    p.restore();
}

void Text::maleVerlauf(QPainter& p, QPointF obenLinks, const QColor& von, const QColor& bis) const {
    const QRectF r(obenLinks, groesse());
    // Two points of margin keep glyph strokes that reach past the measured box, while the gradient
    // below still runs between the box's own edges.
    Ebene ebene(p, r.adjusted(-2, -2, 2, 2));
    QPainter& m = ebene.maler();
    m.setPen(Qt::white);
    block_->male(m, obenLinks);
    ebene.faerbe(r.left(), r.right(), {{0, von}, {1, bis}});
    ebene.setzeAuf(p);
}

double symbolKante(double schriftGroesse) {
    return schriftGroesse * 1.15;
}

void symbol(QPainter& p, const QString& name, QPointF mitte, double schriftGroesse, QColor farbe) {
    const double k = symbolKante(schriftGroesse);
    Piktogramme::male(p, name, QRectF(mitte.x() - k / 2, mitte.y() - k / 2, k, k), farbe);
}

void kapsel(QPainter& p, const QRectF& r, const QColor& fuellung) {
    // Half the shorter side rounds the ends fully: a 38 × 22 track gets radius 11.
    const double radius = std::min(r.width(), r.height()) / 2;
    rundRechteck(p, r, radius, fuellung);
}

void rundRechteck(QPainter& p, const QRectF& r, double radius, const QColor& fuellung,
                  const QColor& rand) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fuellung);
    p.drawRoundedRect(r, radius, radius);
    if (rand.isValid()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rand, 1));
        // A pen of width 1 straddles its path, so moving the path in by 0.5 keeps the line inside
        // r; the radius shrinks by the same 0.5 to stay parallel and is held at 0.
        const QRectF innen = r.adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(innen, std::max(0.0, radius - 0.5), std::max(0.0, radius - 0.5));
    }
    p.restore();
}

namespace {
QPainterPath kreis(QPointF mitte, double radius) {
    QPainterPath k;
    k.setFillRule(Qt::WindingFill);
    k.addEllipse(mitte, radius, radius);
    return k;
}
} // namespace

void orb(QPainter& p, QPointF mitte, bool pulsierend) {
    const QPainterPath koerper = kreis(mitte, orbKante / 2);
    Schatten::male(p, koerper, Farben::mitDeckkraft(ai(2), pulsierend ? 0.7 : 0.3),
                   pulsierend ? 10 : 5);
    p.save();
    p.setPen(Qt::NoPen);
    // The first colour comes again at the end, so the sweep closes without a seam.
    p.setBrush(Verlauf::konisch(mitte, 0, {ai(0), ai(1), ai(2), ai(3), ai(0)}));
    p.drawPath(koerper);
    p.restore();
    Schatten::male(p, kreis(mitte, 3), weiss(0.5), 1);
}

QSizeF Fenster::groesse() const {
    // Gap of 4, rule of 2 and gap of 18 lie between header and content: a header of 20 and a
    // content of 100 give 200 with the padding.
    return {breite + 2 * rand, kopfHoehe + 4 + 2 + 18 + inhaltHoehe + 2 * rand};
}

// Steps through the same distances as groesse. Header and content are left to the caller, which
// paints them into the returned rectangles.
Fenster::Plaetze Fenster::male(QPainter& p, QPointF obenLinks) const {
    const QRectF aussen(obenLinks, groesse());
    rundRechteck(p, aussen, 22, weiss(0.03), weiss(0.1));
    const double x = obenLinks.x() + rand;
    double y = obenLinks.y() + rand;
    Plaetze plaetze;
    plaetze.kopf = QRectF(x, y, breite, kopfHoehe);
    y += kopfHoehe + 4;
    p.save();
    p.setOpacity(p.opacity() * 0.7);
    p.fillRect(QRectF(x, y, breite, 2),
               Verlauf::linear({x, 0}, {x + breite, 0}, {ai(0), ai(1), ai(2), ai(3)}));
    p.restore();
    y += 2 + 18;
    plaetze.inhalt = QRectF(x, y, breite, inhaltHoehe);
    return plaetze;
}

Kopf::Kopf(QString symbol, const QString& titel)
    : symbol_(std::move(symbol))
    , titel_(titel, Schrift::system(17, Schrift::Gewicht::halbfett), weiss(0.9)) {}

QSizeF Kopf::groesse() const {
    const double k = symbolKante(15);
    return {k + 9 + titel_.groesse().width(), std::max(k, titel_.groesse().height())};
}

void Kopf::male(QPainter& p, QPointF o) const {
    const double h = groesse().height();
    const double k = symbolKante(15);
    symbol(p, symbol_, {o.x() + k / 2, o.y() + h / 2}, 15, ai(2));
    titel_.male(p, {o.x() + k + 9, o.y() + (h - titel_.groesse().height()) / 2});
}

void schalter(QPainter& p, QPointF o, bool an) {
    const QRectF spur(o, schalterGroesse);
    kapsel(p, spur, an ? ai(2) : weiss(0.15));
    // Shifting the knob by 8 leaves 19 - 8 - 8 = 3 points to the end of the track, the same 3 as
    // above and below it.
    const QPointF mitte = spur.center() + QPointF(an ? 8 : -8, 0);
    Schatten::male(p, kreis(mitte, 8), Farben::srgb(0, 0, 0, 0.33), 1);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(kreis(mitte, 8));
    p.restore();
}

} // namespace DemoTeile
