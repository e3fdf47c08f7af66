/*
 * Paints a rounded card in two steps, the fill and then a rim over its edge. The static male does
 * all the drawing from its arguments, so it also works outside a widget; paintEvent only adds the
 * widget's own rectangle, radius and the current setting.
 */
#include "Vokami/Overlays/Glas/GlasKarte.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Glas/GlasStil.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QPainter>
#include <QPainterPath>

using Farben::srgb;

GlasKarte::GlasKarte(double radius, QColor tint, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
    , tint_(tint) {}

void GlasKarte::male(QPainter& p, const QRectF& r, double radius, const QColor&,
                     bool glasEffektAktiv) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath form;
    form.setFillRule(Qt::WindingFill);
    form.addRoundedRect(r, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(glasEffektAktiv ? srgb(1, 1, 1, 0.05) : GlasStil::karte());
    p.drawPath(form);
    QPainterPath rand;
    rand.setFillRule(Qt::WindingFill);
    // Half a unit of inset keeps the rim, 1 wide, wholly inside r. The radius shrinks with it, 12
    // to 11.5, so the corners stay concentric, and stops at 0 for square cards.
    const double innen = std::max(radius - 0.5, 0.0);
    rand.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), innen, innen);
    p.setBrush(Qt::NoBrush);
    // The rim is brightest at the top, faintest midway and slightly brighter again at the bottom.
    p.setPen(
        QPen(QBrush(Verlauf::linear(r.topLeft(), r.bottomLeft(),
                                    {srgb(1, 1, 1, 0.3), srgb(1, 1, 1, 0.05), srgb(1, 1, 1, 0.1)})),
             1));
    p.drawPath(rand);
    p.restore();
}

void GlasKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    male(p, QRectF(rect()), radius_, tint_, Einstellungen::standard().lies(Einst::glasEffektAktiv));
}
