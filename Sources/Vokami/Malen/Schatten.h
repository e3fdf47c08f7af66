#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// A soft shadow (or glow) of a shape: the shape filled with the colour, offset and blurred
// with the given radius, drawn under whatever the caller draws next.
namespace Schatten {

void male(QPainter& p, const QPainterPath& form, const QColor& farbe, double radius,
          QPointF versatz = {});

} // namespace Schatten
