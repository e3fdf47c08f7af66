#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <cmath>

namespace StilPfad {

QPainterPath linie(const QList<QPointF>& punkte, bool schliessen) {
    QPainterPath pfad;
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

namespace {

// Whether q lies within toleranz of the segment from a to b, beside it (not beyond an end).
bool nebenStrecke(QPointF q, QPointF a, QPointF b, double toleranz) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    if (!(l2 > 0)) return false;
    const double px = q.x() - a.x(), py = q.y() - a.y();
    const double t = (px * dx + py * dy) / l2;
    if (t < 0 || t > 1) return false;
    const double kreuz = px * dy - py * dx;
    return kreuz * kreuz <= toleranz * toleranz * l2;
}

} // namespace

QList<QPointF> ohneGeradePunkte(const QList<QPointF>& punkte, double toleranz) {
    if (punkte.size() < 3) return punkte;
    QList<QPointF> bleibt;
    bleibt.reserve(punkte.size());
    bleibt.append(punkte.front());
    qsizetype anker = 0;
    for (qsizetype i = 1; i + 1 < punkte.size(); ++i) {
        // Point i may go if every point since the last kept one stays near the segment
        // from that one to point i + 1.
        bool gerade = true;
        for (qsizetype k = anker + 1; k <= i && gerade; ++k)
            gerade = nebenStrecke(punkte[k], punkte[anker], punkte[i + 1], toleranz);
        if (gerade) continue;
        bleibt.append(punkte[i]);
        anker = i;
    }
    bleibt.append(punkte.back());
    return bleibt;
}

QPointF aufKreis(QPointF c, double winkel, double radius) {
    return {c.x() + std::cos(winkel) * radius, c.y() + std::sin(winkel) * radius};
}

QPen stift(const QBrush& pinsel, double breite) {
    QPen s(pinsel, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    s.setMiterLimit(10);
    return s;
}

void ziehe(QPainter& p, const QPainterPath& pfad, const QBrush& pinsel, double breite) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(stift(pinsel, breite));
    p.drawPath(pfad);
    p.restore();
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
