#pragma once

#include <QPainterPath>
#include <QRectF>

// Filled symbol shapes of the overlays (trophy, warning, lock, sparkles), drawn on a
// 24-unit grid mapped onto the given square. Fill them as they are: their fill rule keeps
// the holes.
namespace Symbole {

QPainterPath pokal(const QRectF& feld);
QPainterPath warnung(const QRectF& feld);
QPainterPath schloss(const QRectF& feld);
QPainterPath funkeln(const QRectF& feld);

} // namespace Symbole
