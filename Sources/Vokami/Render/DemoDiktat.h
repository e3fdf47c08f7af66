#pragma once

#include <QPointF>
#include <QRectF>
#include <QStringList>

class QPainter;

// The dictation scene: a label, the finished sentence and its badge fading in once the
// speaker is done, and the pill filling word by word, centred on a point. Returns the
// scene's extent (with its 50 points of padding).
namespace DemoDiktat {

QRectF male(QPainter& p, QPointF mitte, double lokal, const QStringList& gesprochen);

} // namespace DemoDiktat
