/*
 * Computes the island's geometry for an opening value and paints the frame. insel() gives the
 * unscaled bar, band() places the words in it, and male() paints both under the scale from
 * skala(). Width and scale follow the raw opening value, so an overshooting spring stretches the
 * island, while opacity is clamped.
 */
#include "Vokami/Overlays/Live/NotchInselMaler.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Overlays/Live/AIOrb.h"
#include "Vokami/Overlays/Live/AuroraFuellung.h"
#include "Vokami/Overlays/Live/InselForm.h"

#include <QPainter>

#include <algorithm>

namespace NotchInselMaler {

double innenRand(double offen) {
    return 12 + 6 * offen;
}

QRectF insel(QSizeF panel, double offen) {
    // The band and its spacing take their width as the island opens.
    const double breite =
        AIOrb::durchmesser + offen * (abstand + bandBreite) + 2 * innenRand(offen);
    // Closed, the width is the orb plus 24; fully open, the orb plus 446.
    return {(panel.width() - breite) / 2, 0, breite, hoehe};
}

QRectF band(QSizeF panel, double offen) {
    const QRectF r = insel(panel, offen);
    const double h = WortBand::hoehe(schriftGroesse);
    // The band keeps its full width at every opening; the clip in male() cuts off what the island
    // does not yet cover.
    return {r.left() + innenRand(offen) + AIOrb::durchmesser + abstand, r.top() + hoehe / 2 - h / 2,
            bandBreite, h};
}

QSizeF skala(double offen) {
    // Half open this gives 0.64 × 0.775.
    return {0.28 + 0.72 * offen, 0.55 + 0.45 * offen};
}

QRectF sichtbareInsel(QSizeF panel, double offen) {
    const QRectF r = insel(panel, offen);
    const QSizeF s = skala(offen);
    const double mitte = panel.width() / 2;
    // Does by hand what the painter's transform in male() does, scaling x about the panel's centre
    // and y from the top edge; the two must stay in step.
    return {mitte + (r.left() - mitte) * s.width(), r.top() * s.height(), r.width() * s.width(),
            r.height() * s.height()};
}

void male(QPainter& p, QSizeF panel, const Bild& b) {
    const double deckkraft = std::clamp(b.offen, 0.0, 1.0);
    if (deckkraft <= 0) return;
    const QRectF r = insel(panel, b.offen);
    const QSizeF s = skala(b.offen);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(deckkraft);
    p.translate(panel.width() / 2, 0);
    p.scale(s.width(), s.height());
    p.translate(-panel.width() / 2, 0);

    const QPainterPath form = InselForm{}.pfad(r);
    Schatten::male(p, form, Farben::srgb(0, 0, 0, 0.55), 18, {0, 8});
    p.fillPath(form, Qt::black);
    p.save();
    // Set after the shadow, which lies outside the outline, and needed because the aurora does not
    // clip itself.
    p.setClipPath(form);
    if (b.auroraAktiv) {
        p.setOpacity(deckkraft * 0.55);
        AuroraFuellung{true}.male(p, r, b.zeit);
        // setOpacity replaces the value rather than multiplying it, so the orb needs the full one
        // put back.
        p.setOpacity(deckkraft);
    }
    const double rand = innenRand(b.offen);
    const double mitteY = r.top() + hoehe / 2;
    AIOrb{b.zeit, b.leer}.male(p, {r.left() + rand + AIOrb::durchmesser / 2, mitteY});
    if (b.offen > 0) {
        // Squared, so the words lag behind the island: at 0.5 they have an opacity of 0.25.
        p.setOpacity(deckkraft * deckkraft);
        WortBand{b.woerter, b.leer, b.zeit, bandBreite, schriftGroesse, b.aiAktiv}.male(
            p, band(panel, b.offen).topLeft());
    }
    // Drops the clip and brings back the island's own opacity for the border.
    p.restore();

    // The border lies inside the outline: inset by half its width.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Farben::srgb(1, 1, 1, 0.09), 1));
    p.drawPath(InselForm{}.eingezogen(0.5).pfad(r));
    p.restore();
}

} // namespace NotchInselMaler
