#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// The film's first scene: the large orb, the wordmark, the tag line and the speed badge,
// centred on a point. The same picture at every moment of the scene.
namespace DemoIntro {

QRectF male(QPainter& p, QPointF mitte);

} // namespace DemoIntro
