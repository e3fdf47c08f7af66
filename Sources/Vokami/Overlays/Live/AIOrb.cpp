/*
 * Paints a blurred, tinted disc and over it a crisp one with a turning conic gradient, both scaled
 * about the centre by puls(), between 0.86 and 1.14.
 */
#include "Vokami/Overlays/Live/AIOrb.h"

#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/Live/AIFarben.h"

#include <QPainter>

#include <cmath>

double AIOrb::puls() const {
    return 1 + 0.14 * std::sin(2.7 * zeit);
}

void AIOrb::male(QPainter& p, QPointF mitte) const {
    const double s = puls();
    const double r = durchmesser / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(p.opacity() * (gedimmt ? 0.5 : 1.0));
    p.translate(mitte);
    p.scale(s, s);

    const double unschaerfe = 5 + 2 * s;
    // The disc's radius plus three times the blur, so the glow is not cut off at the layer's edge.
    const double rand = 3 * unschaerfe + r;
    Ebene glut(p, QRectF(-rand, -rand, 2 * rand, 2 * rand),
               Ebene::aufloesungFuerUnschaerfe(p, unschaerfe));
    QPainter& g = glut.maler();
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(0, 0), r, r);
    glut.weichzeichne(unschaerfe);
    glut.faerbe(aiFarben()[2]);
    glut.setzeAuf(p);

    QList<QColor> ring = aiFarben();
    // Repeating the first colour closes the gradient without a visible seam.
    ring.append(aiFarben()[0]);
    const double start = 360.0 * std::fmod(zeit, 4.0) / 4.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Verlauf::konisch({0, 0}, start, ring));
    p.drawEllipse(QPointF(0, 0), r, r);
    p.restore();
}
