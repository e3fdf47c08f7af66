#pragma once

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

class QPainter;

// Paths and their drawing as the HUD styles share them: polylines, round-capped strokes
// and winding fills, always antialiased.
namespace StilPfad {

// Moves to the first point and adds a line to each further one; closed on request.
QPainterPath linie(const QList<QPointF>& punkte, bool schliessen = false);
QPainterPath strecke(QPointF von, QPointF bis);
// The point at an angle (from +x towards +y) and a distance from the centre.
QPointF aufKreis(QPointF mitte, double winkel, double radius);

// A pen of the given width with round caps and joins.
QPen stift(const QBrush& pinsel, double breite);
void fuelle(QPainter& p, const QPainterPath& pfad, const QBrush& pinsel);

} // namespace StilPfad
