#pragma once

#include <QRect>

class QImage;

// A Gaussian-like blur: three box blurs per axis whose widths approximate a Gaussian of
// the given standard deviation in pixels. Works on premultiplied ARGB32 in place; outside
// the image counts as transparent, so edges fade out. Only the box around what is drawn is
// worked on, and an image of white at some coverage (a layer of white shapes) only in one
// channel. Working buffers stay with the thread from frame to frame.
namespace Weichzeichner {

// Returns the part of the image that may hold anything afterwards (empty: all clear).
QRect weichzeichne(QImage& bild, double sigmaPixel);

// How many pixels beyond what is drawn a blur of this deviation reaches.
int reichweite(double sigmaPixel);

} // namespace Weichzeichner
