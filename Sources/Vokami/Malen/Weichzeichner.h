#pragma once

class QImage;

// A Gaussian-like blur: three box blurs per axis whose widths approximate a Gaussian of
// the given standard deviation in pixels. Works on premultiplied ARGB32 in place;
// outside the image counts as transparent, so edges fade out.
namespace Weichzeichner {

void weichzeichne(QImage& bild, double sigmaPixel);

} // namespace Weichzeichner
