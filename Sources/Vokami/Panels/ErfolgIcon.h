#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// An achievement's picture by its icon name, outlined (never filled) in one colour with
// round caps and joins, filling the rectangle it is given (a non-square one stretches
// it). An unknown name draws the four-pointed sparkle.
namespace ErfolgIcon {

void male(QPainter& p, const QString& name, const QRectF& feld, const QColor& farbe, double strich);

} // namespace ErfolgIcon
