/*
 * Turns measures in grid units into elements appended to the caller's path. Positions go through
 * IconRaster::punkt and box sizes scale per axis, while circles and arcs take the mean scale of
 * IconRaster::radius.
 */
#include "VokamiCore/Icons/IconPfad.h"

#include "VokamiCore/Icons/IconRaster.h"

namespace IconPfad {

void rundesRechteck(QPainterPath& p, double x, double y, double b, double h, double ecke,
                    const QRectF& r) {
    // punkt normalizes r itself, so the size must use normalized sides too; a negative width would
    // otherwise turn the box away from its origin.
    const QRectF n = r.normalized();
    const QPointF ursprung = IconRaster::punkt(x, y, r);
    p.addRoundedRect(QRectF(ursprung, QSizeF(b / 24 * n.width(), h / 24 * n.height())),
                     ecke / 24 * n.width(), ecke / 24 * n.height());
}

void rundesRechteckMittel(QPainterPath& p, double x, double y, double b, double h, double ecke,
                          const QRectF& r) {
    const QRectF n = r.normalized();
    const QPointF ursprung = IconRaster::punkt(x, y, r);
    // In a 48 by 24 rectangle a corner of 3 becomes 4.5 on both axes, where rundesRechteck gives 6
    // and 3.
    const double rr = IconRaster::radius(ecke, r);
    p.addRoundedRect(QRectF(ursprung, QSizeF(b / 24 * n.width(), h / 24 * n.height())), rr, rr);
}

void kreis(QPainterPath& p, double cx, double cy, double radius, const QRectF& r) {
    const QPointF c = IconRaster::punkt(cx, cy, r);
    const double rr = IconRaster::radius(radius, r);
    p.addEllipse(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr));
}

void bogen(QPainterPath& p, double cx, double cy, double radius, double vonGrad, double bisGrad,
           const QRectF& r) {
    const QPointF c = IconRaster::punkt(cx, cy, r);
    const double rr = IconRaster::radius(radius, r);
    const QRectF feld(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    // Qt counts angles counter-clockwise on screen: negate them. arcMoveTo starts a new
    // subpath; arcTo alone would draw a line from the current point (or the origin).
    p.arcMoveTo(feld, -vonGrad);
    // The last argument is a sweep, not an end angle: 120 to 400 becomes start -120, sweep -280.
    p.arcTo(feld, -vonGrad, -(bisGrad - vonGrad));
}

void polygon(QPainterPath& p, std::initializer_list<QPointF> punkte, const QRectF& r) {
    // The first point must be a moveTo, or a line would join the polygon to whatever p held
    // before.
    bool erster = true;
    for (const QPointF& g : punkte) {
        const QPointF q = IconRaster::punkt(g.x(), g.y(), r);
        if (erster)
            p.moveTo(q);
        else
            p.lineTo(q);
        erster = false;
    }
    p.closeSubpath();
}

} // namespace IconPfad
