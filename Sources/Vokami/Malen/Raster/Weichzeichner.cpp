#include "Vokami/Malen/Raster/Weichzeichner.h"

#include "Vokami/Malen/Raster/Boxpass.h"
#include "Vokami/Malen/Raster/Vektoreinheit.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Weichzeichner {
namespace {

// Box radii whose three passes give about the given sigma (variance of a box of width w
// is (w²−1)/12; three passes add up).
std::array<int, 3> boxRadien(double sigma) {
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    const double mIdeal =
        (12.0 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9.0) / (-4.0 * wl - 4.0);
    const int m = int(std::lround(mIdeal));
    std::array<int, 3> r{};
    for (int i = 0; i < 3; ++i)
        r[std::size_t(i)] = std::min(((i < m ? wl : wu) - 1) / 2, Boxpass::hoechsterRadius);
    return r;
}

// Two pixels at once: the scan for what is drawn runs over whole layers, mostly clear.
std::uint64_t paar(const std::uint32_t* p) {
    std::uint64_t a;
    std::memcpy(&a, p, sizeof a);
    return a;
}

// Whether both pixels have their four bytes equal.
bool beideWeiss(std::uint64_t a) {
    return ((a ^ (a >> 8)) & 0x00FFFFFF00FFFFFFu) == 0;
}

} // namespace

int reichweite(double sigmaPixel) {
    if (!(sigmaPixel > 0.2)) return 0;
    int summe = 0;
    for (int radius : boxRadien(sigmaPixel))
        summe += std::max(radius, 0);
    return summe;
}

QRect weichzeichne(QImage& bild, double sigmaPixel) {
    if (bild.isNull()) return {};
    if (!(sigmaPixel > 0.2)) return bild.rect();
    if (bild.format() != QImage::Format_ARGB32_Premultiplied)
        bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Painting before may leave the vector unit in a state that slows every loop below.
    Vektoreinheit::raeume();
    const int w = bild.width(), h = bild.height();
    // Only the box around what is drawn, grown by the blur's reach, can change: the rest is
    // clear and stays clear. Layers are mostly clear, so this spares most of the work.
    int links = w, rechts = -1, oben = h, unten = -1;
    bool weiss = true; // every pixel white at some coverage: all four channels equal
    for (int y = 0; y < h; ++y) {
        const auto* z = reinterpret_cast<const std::uint32_t*>(bild.constScanLine(y));
        int erstes = 0;
        while (erstes + 4 <= w && !(paar(z + erstes) | paar(z + erstes + 2)))
            erstes += 4;
        while (erstes < w && !z[erstes])
            ++erstes;
        if (erstes == w) continue;
        int letztes = w - 1;
        while (letztes - 3 > erstes && !(paar(z + letztes - 3) | paar(z + letztes - 1)))
            letztes -= 4;
        while (!z[letztes])
            --letztes;
        int x = erstes;
        for (; x + 1 <= letztes && weiss; x += 2)
            weiss = beideWeiss(paar(z + x));
        if (x == letztes && weiss) weiss = z[x] == (z[x] & 0xFFu) * 0x01010101u;
        links = std::min(links, erstes);
        rechts = std::max(rechts, letztes);
        oben = std::min(oben, y);
        unten = y;
    }
    if (rechts < 0) return {};
    const int rand = reichweite(sigmaPixel);
    const QRect bereich = QRect(QPoint(links, oben), QPoint(rechts, unten))
                              .adjusted(-rand, -rand, rand, rand)
                              .intersected(bild.rect());
    const Boxpass::Feld feld{reinterpret_cast<std::uint32_t*>(bild.scanLine(bereich.top())) +
                                 bereich.left(),
                             bild.bytesPerLine() / 4, bereich.width(), bereich.height()};
    Boxpass::blure(feld, boxRadien(sigmaPixel), weiss ? 1 : 4, true);
    return bereich;
}

} // namespace Weichzeichner
