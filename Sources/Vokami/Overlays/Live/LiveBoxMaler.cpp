/*
 * Lays out and paints one frame of the pill. All geometry derives from kapsel(), which centres the
 * capsule in the panel. The painter scales and fades the whole picture by the transition, then
 * layers shadow and glass, aurora, orb, words and rim from back to front. The still layers and the
 * slower aurora go through the caller's Zwischenbilder, so these must live across frames to be of
 * use.
 */
#include "Vokami/Overlays/Live/LiveBoxMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Live/AIOrb.h"
#include "Vokami/Overlays/Live/AuroraFuellung.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace LiveBoxMaler {

QRectF kapsel(QSizeF panel) {
    const double zeile = std::max(AIOrb::durchmesser, WortBand::hoehe(schriftGroesse));
    // Padding, orb, gap, band, padding: 493 plus the orb's diameter. band() repeats the left part
    // of this sum, so the two must change together.
    const QSizeF g(26 + AIOrb::durchmesser + 11 + bandBreite + 26, 15 + zeile + 15);
    return {(panel.width() - g.width()) / 2, (panel.height() - g.height()) / 2, g.width(),
            g.height()};
}

QRectF band(QSizeF panel) {
    const QRectF k = kapsel(panel);
    const double h = WortBand::hoehe(schriftGroesse);
    return {k.left() + 26 + AIOrb::durchmesser + 11, k.center().y() - h / 2, bandBreite, h};
}

QPainterPath kapselForm(const QRectF& k) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    // Half the shorter side as radius makes the ends full half circles.
    const double r = std::min(k.width(), k.height()) / 2;
    p.addRoundedRect(k, r, r);
    return p;
}

void maleGlasPille(QPainter& p, const QRectF& k, bool solide) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Farben::srgb(0.05, 0.085, 0.13, solide ? 0.94 : 0.72));
    p.drawPath(kapselForm(k));
    p.restore();
}

void maleSaum(QPainter& p, const QRectF& k) {
    p.save();
    p.setBrush(Qt::NoBrush);
    const QLinearGradient saum = Verlauf::linear(
        k.topLeft(), k.bottomLeft(),
        {Farben::srgb(1, 1, 1, 0.4), Farben::srgb(1, 1, 1, 0.05), Farben::srgb(1, 1, 1, 0.14)});
    p.setPen(QPen(QBrush(saum), 1));
    // The pen is 1 wide and centred on its path, so half a unit inwards keeps the stroke inside
    // the capsule.
    p.drawPath(kapselForm(k.adjusted(0.5, 0.5, -0.5, -0.5)));
    p.restore();
}

void male(QPainter& p, QSizeF panel, const LiveBoxBild& b) {
    // For a single frame: the images are dropped when the call returns.
    Zwischenbilder einmalig;
    male(p, panel, b, einmalig);
}

void male(QPainter& p, QSizeF panel, const LiveBoxBild& b, Zwischenbilder& zwischen) {
    if (b.kapsel <= 0) return;
    const QRectF k = kapsel(panel);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Halfway through the transition the scale is 0.95. The translations around it keep the
    // capsule's centre fixed.
    const double s = 0.9 + 0.1 * b.kapsel;
    p.translate(k.center());
    p.scale(s, s);
    p.translate(-k.center());
    p.setOpacity(std::clamp(b.kapsel, 0.0, 1.0));

    const QPainterPath form = kapselForm(k);
    const double schatten = 26;
    const QPointF versatz(0, 12);
    // Room for the blurred shadow: 3 * 26 + 1 = 79 around the capsule moved down by 12. With the
    // extra unit the image reaches 68 above the capsule and 92 below it.
    const double rand = 3 * schatten + 1;
    const QRectF koerper =
        k.united(k.translated(versatz).adjusted(-rand, -rand, rand, rand)).adjusted(-1, -1, 1, 1);
    // The braces name what this picture varies with; a further input to the drawing belongs there
    // too, or a kept image would go stale.
    zwischen.koerper.male(p, koerper, {k, b.solide}, [&](QPainter& m) {
        Schatten::male(m, form, Farben::srgb(0, 0, 0, 0.3), schatten, versatz);
        maleGlasPille(m, k, b.solide);
    });
    if (b.auroraAktiv) {
        // Rounds the time down to steps of 1/20 s, so frames within a step ask for the same
        // picture: 10.07 becomes 10.05.
        const double zeit = std::floor(b.zeit * auroraBilderProSekunde) / auroraBilderProSekunde;
        zwischen.auroraBild.male(p, k, {k, zeit}, [&](QPainter& m) {
            // Clipped to the capsule in a layer of its own (a clip path costs far more).
            Ebene aurora(m, k);
            AuroraFuellung{true}.male(aurora.maler(), k, zeit);
            aurora.beschneide(form, zwischen.aurora, {k});
            aurora.setzeAuf(m);
        });
    }
    const double mitteY = k.center().y();
    AIOrb{b.zeit, b.leer}.male(p, {k.left() + 26 + AIOrb::durchmesser / 2, mitteY});
    WortBand{b.woerter, b.leer, b.zeit, bandBreite, schriftGroesse, b.aiAktiv}.male(
        p, band(panel).topLeft());
    // Painted last, so that neither the aurora nor the words cover the rim.
    zwischen.saum.male(p, k.adjusted(-1, -1, 1, 1), {k}, [&](QPainter& m) { maleSaum(m, k); });
    p.restore();
}

} // namespace LiveBoxMaler
