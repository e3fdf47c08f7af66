#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

// Draws a scaled image in bands of device rows. Qt hands a large scaled blend to its thread
// pool, which for a frame's small images costs more than the blend; clipping to whole
// device rows leaves every pixel as one draw would make it.
namespace Streifenbild {

// Draws bild over bereich (canvas coordinates of ziel); geraet is the part of the device
// that changes (the mapped bereich, or less).
void zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRectF& geraet);

} // namespace Streifenbild
