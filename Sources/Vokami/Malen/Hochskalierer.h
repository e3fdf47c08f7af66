#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

// Composites a low-resolution layer scaled up with bilinear sampling, as the painter's smooth
// drawImage does, but with our own loops: the engine's generic fetch gathers every sample and
// spends more than the whole rest of a glow. Declines what it could not do the same way.
namespace Hochskalierer {

// Draws bild over bereich (canvas coordinates of ziel) with ziel's composition mode and
// opacity, like ziel.drawImage(bereich, bild) with smooth scaling. belegt holds every pixel
// of bild that may be other than clear. Returns false, having drawn nothing, unless the
// target is a premultiplied ARGB32 image without clip, the transform only scales (up) and
// moves, the mode is source-over or plus and the border of bild is clear (or bild reaches a
// pixel of its own past the target on every side).
bool zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRect& belegt);

// The same without the AVX2 steps, as on processors that lack them.
bool zeichneOhneAvx2(QPainter& ziel, const QRectF& bereich, const QImage& bild,
                     const QRect& belegt);

} // namespace Hochskalierer
