#pragma once

class QImage;

// A Gaussian-like blur: three box blurs per axis whose widths approximate a Gaussian of
// the given standard deviation in pixels. Works on premultiplied ARGB32 in place;
// outside the image counts as transparent, so edges fade out.
namespace Weichzeichner {

void weichzeichne(QImage& bild, double sigmaPixel);

// The same by the plain routine, which runs where the processor lacks AVX2: the faster
// routine gives the same bytes.
void weichzeichneSchlicht(QImage& bild, double sigmaPixel);

// The same for an image whose pixels are all white at some coverage (equal channels, as a
// layer of white shapes is): only the coverage is blurred, a quarter of the work.
void weichzeichneWeiss(QImage& bild, double sigmaPixel);

// How many pixels beyond what is drawn a blur of this deviation reaches.
int reichweite(double sigmaPixel);

} // namespace Weichzeichner
