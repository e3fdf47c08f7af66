/*
 * Builds the polylines, circle points and pens of the HUD styles and fills paths without leaving
 * changes on the painter.
 */
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <cmath>

namespace StilPfad {

QPainterPath linie(const QList<QPointF>& punkte, bool schliessen) {
    QPainterPath pfad;
    // Winding fills overlapping loops of the same direction whole, where the default odd-even rule
    // would leave holes. Set before the early return so that an empty path carries it too.
    pfad.setFillRule(Qt::WindingFill);
    if (punkte.isEmpty()) return pfad;
    pfad.moveTo(punkte.front());
    for (qsizetype i = 1; i < punkte.size(); ++i)
        pfad.lineTo(punkte[i]);
    if (schliessen) pfad.closeSubpath();
    return pfad;
}

QPainterPath strecke(QPointF von, QPointF bis) {
    return linie({von, bis});
}

QPointF aufKreis(QPointF c, double winkel, double radius) {
    return {c.x() + std::cos(winkel) * radius, c.y() + std::sin(winkel) * radius};
}

QPen stift(const QBrush& pinsel, double breite) {
    QPen s(pinsel, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    s.setMiterLimit(10);
    return s;
}

void fuelle(QPainter& p, const QPainterPath& pfad, const QBrush& pinsel) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pinsel);
    p.drawPath(pfad);
    p.restore();
}

} // namespace StilPfad
