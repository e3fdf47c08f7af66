#include "Vokami/Malen/Weichzeichner.h"

#include <QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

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
        r[std::size_t(i)] = ((i < m ? wl : wu) - 1) / 2;
    return r;
}

// One box pass along a line of n pixels read with the given stride from von, written
// contiguously to nach.
void boxLinie(const std::uint32_t* von, int schritt, std::uint32_t* nach, int n, int radius) {
    const int teiler = 2 * radius + 1;
    int summe[4] = {0, 0, 0, 0};
    const auto addiere = [&](std::uint32_t px, int vorzeichen) {
        for (int k = 0; k < 4; ++k)
            summe[k] += vorzeichen * int((px >> (8 * k)) & 0xFF);
    };
    for (int x = 0; x < std::min(radius, n); ++x)
        addiere(von[x * schritt], 1);
    for (int x = 0; x < n; ++x) {
        const int rein = x + radius;
        if (rein < n) addiere(von[rein * schritt], 1);
        std::uint32_t px = 0;
        for (int k = 0; k < 4; ++k)
            px |= std::uint32_t((summe[k] + teiler / 2) / teiler) << (8 * k);
        nach[x] = px;
        const int raus = x - radius;
        if (raus >= 0) addiere(von[raus * schritt], -1);
    }
}

} // namespace

void weichzeichne(QImage& bild, double sigmaPixel) {
    if (bild.isNull() || !(sigmaPixel > 0.2)) return;
    if (bild.format() != QImage::Format_ARGB32_Premultiplied)
        bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = bild.width();
    const int h = bild.height();
    const int zeilenSchritt = int(bild.bytesPerLine() / 4);
    auto* daten = reinterpret_cast<std::uint32_t*>(bild.bits());
    std::vector<std::uint32_t> puffer(std::size_t(std::max(w, h)));
    for (int radius : boxRadien(sigmaPixel)) {
        if (radius <= 0) continue;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* zeile = daten + std::ptrdiff_t(y) * zeilenSchritt;
            boxLinie(zeile, 1, puffer.data(), w, radius);
            std::copy(puffer.begin(), puffer.begin() + w, zeile);
        }
        for (int x = 0; x < w; ++x) {
            boxLinie(daten + x, zeilenSchritt, puffer.data(), h, radius);
            for (int y = 0; y < h; ++y)
                daten[std::ptrdiff_t(y) * zeilenSchritt + x] = puffer[std::size_t(y)];
        }
    }
}

} // namespace Weichzeichner
