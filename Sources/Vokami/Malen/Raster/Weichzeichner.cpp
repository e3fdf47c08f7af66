#include "Vokami/Malen/Raster/Weichzeichner.h"

#include "Vokami/Malen/Raster/Vektoreinheit.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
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
    std::vector<float> ebene, zwischen, spalten;
};

Vorrat& vorrat() {
    thread_local Vorrat v;
    return v;
}

// Four lanes of floats: the compiler's vector type, so the box passes run four channels or
// four columns at a time on any target. A box sum of whole bytes stays far below 2²⁴ and
// is exact in a float, and (summe · kehrwert + ½) truncated is the rounded mean: a mean is
// a multiple of 1 / (2r + 1), an odd width, never nearer to a half than the float's error.
using Vier = float __attribute__((vector_size(16)));
using VierGanz = std::int32_t __attribute__((vector_size(16)));

inline Vier lade(const float* p) {
    Vier v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void lege(float* p, Vier v) {
    std::memcpy(p, &v, sizeof v);
}

inline Vier gerundet(Vier summe, float kehrwert) {
    return __builtin_convertvector(__builtin_convertvector(summe * kehrwert + 0.5f, VierGanz),
                                   Vier);
}

inline float gerundet(float summe, float kehrwert) {
    return float(std::int32_t(summe * kehrwert + 0.5f));
}

// One box pass along the rows (n floats apart): the running sum of every channel over the
// box. A running sum waits on its own last addition, so R rows run side by side and the
// processor overlaps their sums.
template <int K, int R>
void zeilenGruppe(const float* ebene, float* zwischen, std::ptrdiff_t n, int b, int radius,
                  float kehrwert) {
    // One pixel's K channels: one vector for four, a float for one.
    using Wert = std::conditional_t<K == 4, Vier, float>;
    const auto holen = [](const float* q) {
        if constexpr (K == 4)
            return lade(q);
        else
            return *q;
    };
    const auto ablegen = [](float* q, Wert w) {
        if constexpr (K == 4)
            lege(q, w);
        else
            *q = w;
    };
    Wert summe[R] = {};
    for (int x = 0; x < std::min(radius, b); ++x)
#pragma GCC unroll 4
        for (int r = 0; r < R; ++r)
            summe[r] += holen(ebene + r * n + x * K);
    for (int x = 0; x < b; ++x) {
        if (x + radius < b)
#pragma GCC unroll 4
            for (int r = 0; r < R; ++r)
                summe[r] += holen(ebene + r * n + (x + radius) * K);
#pragma GCC unroll 4
        for (int r = 0; r < R; ++r)
            ablegen(zwischen + r * n + x * K, gerundet(summe[r], kehrwert));
        if (x - radius >= 0)
#pragma GCC unroll 4
            for (int r = 0; r < R; ++r)
                summe[r] -= holen(ebene + r * n + (x - radius) * K);
    }
}

template <int K>
void zeilenPass(const float* ebene, float* zwischen, std::ptrdiff_t n, int b, int h, int radius,
                float kehrwert) {
    int y = 0;
    for (; y + 4 <= h; y += 4)
        zeilenGruppe<K, 4>(ebene + y * n, zwischen + y * n, n, b, radius, kehrwert);
    for (; y < h; ++y)
        zeilenGruppe<K, 1>(ebene + y * n, zwischen + y * n, n, b, radius, kehrwert);
}

// One box pass down the columns: a running sum per column and channel, four at a time.
// Rows are padded to whole vectors.
void spaltenPass(const float* zwischen, float* ebene, float* spalten, std::ptrdiff_t n, int h,
                 int radius, float kehrwert) {
    std::fill(spalten, spalten + n, 0.0f);
    for (int y = 0; y < std::min(radius, h); ++y)
        for (std::ptrdiff_t i = 0; i < n; i += 4)
            lege(spalten + i, lade(spalten + i) + lade(zwischen + y * n + i));
    for (int y = 0; y < h; ++y) {
        const float* rein = y + radius < h ? zwischen + (y + radius) * n : nullptr;
        const float* raus = y - radius >= 0 ? zwischen + (y - radius) * n : nullptr;
        float* ziel = ebene + y * n;
        for (std::ptrdiff_t i = 0; i < n; i += 4) {
            Vier summe = lade(spalten + i);
            if (rein) summe += lade(rein + i);
            lege(ziel + i, gerundet(summe, kehrwert));
            if (raus) summe -= lade(raus + i);
            lege(spalten + i, summe);
        }
    }
}

// Blurs the pixels of bereich, which holds everything drawn grown by the blur's reach (or
// up to the image's edge): beyond it all is clear before and after.
template <int K>
void weichzeichneBereich(QImage& bild, const QRect& bereich, const std::array<int, 3>& radien) {
    const int b = bereich.width(), h = bereich.height();
    // Rows of whole vectors; the padding holds zeros and is never written back.
    const std::ptrdiff_t n = (std::ptrdiff_t(b) * K + 3) / 4 * 4;
    const std::size_t alle = std::size_t(n) * std::size_t(h);
    Vorrat& v = vorrat();
    if (v.ebene.size() < alle) {
        v.ebene.resize(alle);
        v.zwischen.resize(alle);
    }
    if (v.spalten.size() < std::size_t(n)) v.spalten.resize(std::size_t(n));
    for (int y = 0; y < h; ++y) {
        const auto* z =
            reinterpret_cast<const std::uint32_t*>(bild.constScanLine(bereich.top() + y)) +
            bereich.left();
        float* e = v.ebene.data() + std::ptrdiff_t(y) * n;
        for (int x = 0; x < b; ++x) {
            if constexpr (K == 1) {
                e[x] = float(z[x] & 0xFFu);
            } else {
                const auto c = std::int32_t(z[x]);
                const VierGanz kanaele = {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF,
                                          (c >> 24) & 0xFF};
                lege(e + x * 4, __builtin_convertvector(kanaele, Vier));
            }
        }
        std::fill(e + std::ptrdiff_t(b) * K, e + n, 0.0f);
    }
    // The row pass never writes the padding: zero from here on.
    for (int y = 0; y < h; ++y)
        std::fill(v.zwischen.data() + y * n + std::ptrdiff_t(b) * K,
                  v.zwischen.data() + (y + 1) * n, 0.0f);
    for (int radius : radien) {
        if (radius <= 0) continue;
        const float kehrwert = 1.0f / float(2 * radius + 1);
        zeilenPass<K>(v.ebene.data(), v.zwischen.data(), n, b, h, radius, kehrwert);
        spaltenPass(v.zwischen.data(), v.ebene.data(), v.spalten.data(), n, h, radius, kehrwert);
    }
    for (int y = 0; y < h; ++y) {
        auto* z =
            reinterpret_cast<std::uint32_t*>(bild.scanLine(bereich.top() + y)) + bereich.left();
        const float* e = v.ebene.data() + std::ptrdiff_t(y) * n;
        for (int x = 0; x < b; ++x) {
            if constexpr (K == 1) {
                z[x] = std::uint32_t(e[x]) * 0x01010101u;
            } else {
                const VierGanz c = __builtin_convertvector(lade(e + x * 4), VierGanz);
                z[x] = std::uint32_t(c[0] | c[1] << 8 | c[2] << 16) | std::uint32_t(c[3]) << 24;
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
