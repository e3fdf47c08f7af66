#pragma once

#include <QGradientStops>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

// The painter's own picture of a lane line: a round-capped, round-joined polyline of the
// given width, coloured by a horizontal gradient from x = 0 to x = verlaufBis.
inline void maleLinieMitDemMaler(QPainter& p, const QList<QPointF>& punkte, double breite,
                                 const QGradientStops& stopps, double verlaufBis,
                                 bool geschlossen) {
    QLinearGradient v({0, 0}, {verlaufBis, 0});
    v.setStops(stopps);
    p.setPen(QPen(QBrush(v), breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath pfad(punkte.front());
    for (qsizetype i = 1; i < punkte.size(); ++i)
        pfad.lineTo(punkte[i]);
    if (geschlossen) pfad.closeSubpath();
    p.drawPath(pfad);
}
