#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <utility>
#include <vector>

// Draws a scaled image in bands of device rows. Qt hands a large scaled blend to its thread
// pool, which for a frame's small images costs more than the blend; clipping to whole
// device rows leaves every pixel as one draw would make it.
namespace Streifenbild {

// Draws bild over bereich (canvas coordinates of ziel); geraet is the part of the device
// that changes (the mapped bereich, or less).
void zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRectF& geraet);

// The same for an image that is clear but for a few parts: per image row the first and
// last column that hold anything (first > last: a clear row). Only the device pixels that
// can blend in one of them are drawn: a clear pixel leaves the target as it is.
void zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRectF& geraet,
             const std::vector<std::pair<int, int>>& spannen);

} // namespace Streifenbild
