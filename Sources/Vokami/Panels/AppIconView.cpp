/*
 * Paints an icon tile, with every length derived from one edge, so the picture scales as a whole.
 * The static male does all the drawing and needs no widget; paintEvent merely calls it with the
 * stored variant and edge. The variant picks the background's two colours and whether the orb is
 * white or light blue. rohwert holds the text names, and variante searches through it, so the two
 * directions cannot drift apart.
 */
#include "Vokami/Panels/AppIconView.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace {

struct Farbpaar {
    QColor oben, unten;
};

Farbpaar hintergrund(AppIconView::Variante v) {
    switch (v) {
    case AppIconView::Variante::cyan:
        return {Farben::srgb(0.06, 0.11, 0.22), Farben::srgb(0.02, 0.03, 0.06)};
    case AppIconView::Variante::verlauf:
        return {Farben::srgb(0.10, 0.13, 0.30), Farben::srgb(0.22, 0.06, 0.30)};
    case AppIconView::Variante::hell:
        return {Farben::srgb(0.16, 0.40, 0.62), Farben::srgb(0.05, 0.10, 0.22)};
    }
    // Reached only by a value outside the enumeration; the colours are then invalid QColors.
    return {};
}

} // namespace

AppIconView::AppIconView(Variante variante, double kante, QWidget* parent)
    : QWidget(parent)
    , variante_(variante)
    , kante_(kante) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Rounded up so that a fractional edge is not cut off: 63.2 gives a widget of 64.
    const int k = int(std::ceil(kante));
    resize(k, k);
}

std::optional<AppIconView::Variante> AppIconView::variante(const QString& rohwert) {
    // A new variant must be added to this list too, or its name is not recognised.
    for (Variante v : {Variante::cyan, Variante::verlauf, Variante::hell})
        if (rohwert == AppIconView::rohwert(v)) return v;
    return std::nullopt;
}

QString AppIconView::rohwert(Variante v) {
    switch (v) {
    case Variante::cyan:
        return QStringLiteral("cyan");
    case Variante::verlauf:
        return QStringLiteral("verlauf");
    case Variante::hell:
        return QStringLiteral("hell");
    }
    return {};
}

void AppIconView::male(QPainter& p, Variante variante, double kante) {
    // The tile takes 86 % of the edge and is centred: an edge of 1000 gives a tile of 860 with a
    // margin of 70 and a corner radius of about 192.
    const double s = 0.86 * kante;
    const double rand = (kante - s) / 2;
    const QRectF kachel(rand, rand, s, s);
    const double radius = 0.2237 * s;
    QPainterPath form;
    form.addRoundedRect(kachel, radius, radius);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The inner save confines the clip to the fills, the glow and the orb.
    p.save();
    p.setClipPath(form);
    const Farbpaar f = hintergrund(variante);
    p.fillPath(form, Verlauf::linear(kachel.topLeft(), kachel.bottomRight(), {f.oben, f.unten}));
    p.fillPath(form, Verlauf::linear(kachel.topLeft(), QPointF(kachel.left(), kachel.center().y()),
                                     {Farben::srgb(1, 1, 1, 0.16), Farben::klar()}));
    // The orb with its inner and outer glow.
    const double o = 0.56 * s;
    const QRectF orbFeld(kachel.center().x() - o / 2, kachel.center().y() - o / 2, o, o);
    const QColor c = variante == Variante::hell ? QColor(Qt::white) : Farben::srgb(0.49, 0.84, 1.0);
    QPen stift(c, 0.055 * o, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stift.setMiterLimit(10);
    const QPainterPath orb = VokamiOrbPfad::pfad(orbFeld);
    // The glow is cast from the outline of the stroked line, not from the orb's path itself, so it
    // follows the line as it is drawn.
    const QPainterPath kontur = QPainterPathStroker(stift).createStroke(orb);
    // The wide, faint glow goes first, the tighter and stronger one over it, and the orb's line
    // last, so that neither glow covers it.
    Schatten::male(p, kontur, Farben::mitDeckkraft(c, 0.45), 0.18 * o);
    Schatten::male(p, kontur, Farben::mitDeckkraft(c, 0.9), 0.09 * o);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(orb);
    p.restore();
    // The rim after clipping: half of it lies outside the tile.
    p.setPen(
        QPen(Farben::srgb(1, 1, 1, 0.12), 0.004 * s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(form);
    p.restore();
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    male(p, variante_, kante_);
}
