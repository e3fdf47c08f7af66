#include "Vokami/Malen/Raster/Weichzeichner.h"

#include "Vokami/Malen/Raster/Vektoreinheit.h"

#include <QImage>

#include <algorithm>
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
        r[std::size_t(i)] = std::min(((i < m ? wl : wu) - 1) / 2, 127);
    return r;
}

// Working buffers kept per thread: the blur runs every frame with the same sizes, and
// allocating them anew cost more than the blur of a small layer.
struct Vorrat {
    std::vector<std::uint16_t> ebene, zwischen;
    std::vector<std::uint32_t> spalten;
    std::vector<std::uint8_t> quotient;
};

Vorrat& vorrat() {
    thread_local Vorrat v;
    return v;
}

// The quotient (summe·kehrwert + 2²³) >> 24 of every box sum by the box width, with a
// fixed-point reciprocal, rounded: a table look-up in the pixel loops costs less than the
// multiplication.
void fuelleQuotienten(std::vector<std::uint8_t>& quotient, int radius) {
    const std::uint64_t kehrwert = ((1u << 24) + std::uint64_t(radius)) / (2 * radius + 1);
    quotient.resize(std::size_t(255 * (2 * radius + 1) + 1));
    for (std::size_t summe = 0; summe < quotient.size(); ++summe)
        quotient[summe] = std::uint8_t((summe * kehrwert + (1u << 23)) >> 24);
}

// One box pass along the rows, then one along the columns, over b × h pixels of K
// interleaved channels each; every channel is summed on its own.
template <int K>
void boxPaar(std::uint16_t* ebene, std::uint16_t* zwischen, std::uint32_t* spalten,
             const std::uint8_t* quotient, int b, int h, int radius) {
    const std::ptrdiff_t n = std::ptrdiff_t(b) * K;
    for (int y = 0; y < h; ++y) {
        const std::uint16_t* von = ebene + y * n;
        std::uint16_t* nach = zwischen + y * n;
        std::uint32_t summe[K] = {};
        for (int x = 0; x < std::min(radius, b); ++x)
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k)
                summe[k] += von[x * K + k];
        for (int x = 0; x < b; ++x) {
            if (x + radius < b)
#pragma GCC unroll 4
                for (int k = 0; k < K; ++k)
                    summe[k] += von[(x + radius) * K + k];
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k)
                nach[x * K + k] = quotient[summe[k]];
            if (x - radius >= 0)
#pragma GCC unroll 4
                for (int k = 0; k < K; ++k)
                    summe[k] -= von[(x - radius) * K + k];
        }
    }
    // Down the columns: one running sum per column and channel, row by row.
    std::fill(spalten, spalten + n, 0u);
    for (int y = 0; y < std::min(radius, h); ++y)
        for (std::ptrdiff_t i = 0; i < n; ++i)
            spalten[i] += zwischen[y * n + i];
    for (int y = 0; y < h; ++y) {
        if (y + radius < h) {
            const std::uint16_t* rein = zwischen + (y + radius) * n;
            for (std::ptrdiff_t i = 0; i < n; ++i)
                spalten[i] += rein[i];
        }
        std::uint16_t* ziel = ebene + y * n;
        for (std::ptrdiff_t i = 0; i < n; ++i)
            ziel[i] = quotient[spalten[i]];
        if (y - radius >= 0) {
            const std::uint16_t* raus = zwischen + (y - radius) * n;
            for (std::ptrdiff_t i = 0; i < n; ++i)
                spalten[i] -= raus[i];
        }
    }
}

// Blurs the pixels of bereich, which holds everything drawn grown by the blur's reach (or
// up to the image's edge): beyond it all is clear before and after.
template <int K>
void weichzeichneBereich(QImage& bild, const QRect& bereich, const std::array<int, 3>& radien) {
    const int b = bereich.width(), h = bereich.height();
    const std::size_t n = std::size_t(b) * std::size_t(h) * K;
    Vorrat& v = vorrat();
    if (v.ebene.size() < n) {
        v.ebene.resize(n);
        v.zwischen.resize(n);
    }
    if (v.spalten.size() < std::size_t(b) * K) v.spalten.resize(std::size_t(b) * K);
    for (int y = 0; y < h; ++y) {
        const auto* z =
            reinterpret_cast<const std::uint32_t*>(bild.constScanLine(bereich.top() + y)) +
            bereich.left();
        std::uint16_t* e = v.ebene.data() + std::ptrdiff_t(y) * b * K;
        for (int x = 0; x < b; ++x)
            for (int k = 0; k < K; ++k)
                e[x * K + k] = std::uint16_t((z[x] >> (8 * k)) & 0xFFu);
    }
    for (int radius : radien) {
        if (radius <= 0) continue;
        fuelleQuotienten(v.quotient, radius);
        boxPaar<K>(v.ebene.data(), v.zwischen.data(), v.spalten.data(), v.quotient.data(), b, h,
                   radius);
    }
    for (int y = 0; y < h; ++y) {
        auto* z =
            reinterpret_cast<std::uint32_t*>(bild.scanLine(bereich.top() + y)) + bereich.left();
        const std::uint16_t* e = v.ebene.data() + std::ptrdiff_t(y) * b * K;
        for (int x = 0; x < b; ++x) {
            if constexpr (K == 1) {
                z[x] = std::uint32_t(e[x]) * 0x01010101u;
            } else {
                std::uint32_t px = 0;
                for (int k = 0; k < K; ++k)
                    px |= std::uint32_t(e[x * K + k]) << (8 * k);
                z[x] = px;
            }
        }
    }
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
        while (erstes < w && !z[erstes])
            ++erstes;
        if (erstes == w) continue;
        int letztes = w - 1;
        while (!z[letztes])
            --letztes;
        for (int x = erstes; x <= letztes && weiss; ++x)
            weiss = z[x] == (z[x] & 0xFFu) * 0x01010101u;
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
    const std::array<int, 3> radien = boxRadien(sigmaPixel);
    if (weiss)
        weichzeichneBereich<1>(bild, bereich, radien);
    else
        weichzeichneBereich<4>(bild, bereich, radien);
    return bereich;
}

} // namespace Weichzeichner
