#include "Vokami/Malen/Weichzeichner.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define VOKAMI_AUCH_AVX2 [[gnu::target_clones("avx2", "default")]]
#else
#define VOKAMI_AUCH_AVX2
#endif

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

#if defined(__SSE2__)
// A pixel's four 8-bit channels in four 32-bit lanes: one addition sums all channels.
struct Summe {
    __m128i v;
};

inline Summe nullSumme() {
    return {_mm_setzero_si128()};
}

inline Summe breit(std::uint32_t px) {
    const __m128i null = _mm_setzero_si128();
    return {_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(px)), null), null)};
}

inline Summe plus(Summe a, Summe b) {
    return {_mm_add_epi32(a.v, b.v)};
}

inline Summe minus(Summe a, Summe b) {
    return {_mm_sub_epi32(a.v, b.v)};
}

// Divides each lane by the box width (by a fixed-point reciprocal, rounded) and packs.
inline std::uint32_t schmal(Summe summe, std::uint32_t kehrwert) {
    const __m128i k = _mm_set1_epi32(int(kehrwert));
    const __m128i rund = _mm_set1_epi64x(1 << 23);
    const __m128i gerade = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(summe.v, k), rund), 24);
    const __m128i ungerade =
        _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(summe.v, 32), k), rund), 24);
    const __m128i v = _mm_or_si128(gerade, _mm_slli_epi64(ungerade, 32));
    const __m128i w = _mm_packs_epi32(v, v);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}
#else
// A pixel's four 8-bit channels spread into four 16-bit lanes, so one addition sums all
// channels at once; a box of up to 257 pixels cannot overflow a lane.
using Summe = std::uint64_t;

inline Summe nullSumme() {
    return 0;
}

inline Summe breit(std::uint32_t px) {
    std::uint64_t v = px;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
    return v;
}

inline Summe plus(Summe a, Summe b) {
    return a + b;
}

inline Summe minus(Summe a, Summe b) {
    return a - b;
}

// Divides each lane by the box width (by a fixed-point reciprocal, rounded) and packs.
inline std::uint32_t schmal(Summe summe, std::uint32_t kehrwert) {
    std::uint32_t px = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t lane = (summe >> (16 * k)) & 0xFFFF;
        px |= std::uint32_t((lane * kehrwert + (1u << 23)) >> 24) << (8 * k);
    }
    return px;
}
#endif

// Horizontal box pass over one row, from von to nach (both contiguous). Inlined, so each
// build of the blur below has its own.
[[gnu::always_inline]] inline void zeile(const std::uint32_t* von, std::uint32_t* nach, int n,
                                         int radius, std::uint32_t kehrwert) {
    Summe summe = nullSumme();
    for (int x = 0; x < std::min(radius, n); ++x)
        summe = plus(summe, breit(von[x]));
    for (int x = 0; x < n; ++x) {
        if (x + radius < n) summe = plus(summe, breit(von[x + radius]));
        nach[x] = schmal(summe, kehrwert);
        if (x - radius >= 0) summe = minus(summe, breit(von[x - radius]));
    }
}

} // namespace

int reichweite(double sigmaPixel) {
    if (!(sigmaPixel > 0.2)) return 0;
    int summe = 0;
    for (int radius : boxRadien(sigmaPixel))
        summe += std::clamp(radius, 0, 127);
    return summe;
}

// Both blurs are also built for AVX2 and picked at load time: where the painting around
// them leaves the upper halves of the vector registers in use, every plain SSE
// instruction waits on them: that made the blur of a live frame five times slower.
VOKAMI_AUCH_AVX2 void weichzeichne(QImage& bild, double sigmaPixel) {
    if (bild.isNull() || !(sigmaPixel > 0.2)) return;
    if (bild.format() != QImage::Format_ARGB32_Premultiplied)
        bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = bild.width();
    const int h = bild.height();
    const std::ptrdiff_t schritt = bild.bytesPerLine() / 4;
    auto* daten = reinterpret_cast<std::uint32_t*>(bild.bits());
    // Only the box around what is drawn, grown by each pass's radius, can change: the rest
    // is clear and stays clear. Layers are mostly clear, so this spares most of the work.
    int links = w, rechts = -1, oben = h, unten = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* z = daten + y * schritt;
        for (int x = 0; x < w; ++x) {
            if (!z[x]) continue;
            links = std::min(links, x);
            rechts = std::max(rechts, x);
            oben = std::min(oben, y);
            unten = y;
        }
    }
    if (rechts < 0) return;
    std::vector<std::uint32_t> zeilenPuffer(static_cast<std::size_t>(w));
    std::vector<Summe> spalten(static_cast<std::size_t>(w));
    std::vector<std::uint32_t> kopie(std::size_t(w) * std::size_t(h));

    for (int radius : boxRadien(sigmaPixel)) {
        radius = std::min(radius, 127);
        if (radius <= 0) continue;
        const std::uint32_t kehrwert = std::uint32_t(((1u << 24) + radius) / (2 * radius + 1));
        links = std::max(0, links - radius);
        rechts = std::min(w - 1, rechts + radius);
        const int breite = rechts - links + 1;
        for (int y = oben; y <= unten; ++y) {
            std::uint32_t* z = daten + y * schritt + links;
            zeile(z, zeilenPuffer.data(), breite, radius, kehrwert);
            std::copy(zeilenPuffer.begin(), zeilenPuffer.begin() + breite, z);
        }
        // Vertical pass row by row: one running sum per column, read from a copy.
        const int vonY = oben;
        const int bisY = unten;
        oben = std::max(0, oben - radius);
        unten = std::min(h - 1, unten + radius);
        for (int y = vonY; y <= bisY; ++y)
            std::copy(daten + y * schritt + links, daten + y * schritt + rechts + 1,
                      kopie.begin() + std::ptrdiff_t(y) * w + links);
        const auto quelle = [&](int y) -> const std::uint32_t* {
            // Rows outside the drawn band are clear.
            return y >= vonY && y <= bisY ? &kopie[std::size_t(y) * std::size_t(w)] : nullptr;
        };
        std::fill(spalten.begin() + links, spalten.begin() + rechts + 1, nullSumme());
        for (int y = oben; y < std::min(oben + radius, h); ++y)
            if (const std::uint32_t* q = quelle(y))
                for (int x = links; x <= rechts; ++x)
                    spalten[std::size_t(x)] = plus(spalten[std::size_t(x)], breit(q[x]));
        for (int y = oben; y <= unten; ++y) {
            const std::uint32_t* rein = y + radius < h ? quelle(y + radius) : nullptr;
            const std::uint32_t* raus = y - radius >= 0 ? quelle(y - radius) : nullptr;
            std::uint32_t* z = daten + y * schritt;
            for (int x = links; x <= rechts; ++x) {
                Summe& s = spalten[std::size_t(x)];
                if (rein) s = plus(s, breit(rein[x]));
                z[x] = schmal(s, kehrwert);
                if (raus) s = minus(s, breit(raus[x]));
            }
        }
    }
}

VOKAMI_AUCH_AVX2 void weichzeichneWeiss(QImage& bild, double sigmaPixel) {
    if (bild.isNull() || !(sigmaPixel > 0.2)) return;
    if (bild.format() != QImage::Format_ARGB32_Premultiplied)
        bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = bild.width();
    const int h = bild.height();
    std::vector<std::uint16_t> ebene(std::size_t(w) * std::size_t(h));
    std::vector<std::uint16_t> zwischen(ebene.size());
    for (int y = 0; y < h; ++y) {
        const auto* z = reinterpret_cast<const std::uint32_t*>(bild.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ebene[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint16_t(z[x] >> 24);
    }
    std::vector<std::uint32_t> spalten(static_cast<std::size_t>(w));
    for (int radius : boxRadien(sigmaPixel)) {
        radius = std::min(radius, 127);
        if (radius <= 0) continue;
        const std::uint32_t kehrwert = std::uint32_t(((1u << 24) + radius) / (2 * radius + 1));
        const auto teile = [&](std::uint32_t summe) {
            return std::uint16_t((std::uint64_t(summe) * kehrwert + (1u << 23)) >> 24);
        };
        for (int y = 0; y < h; ++y) {
            const std::uint16_t* von = &ebene[std::size_t(y) * std::size_t(w)];
            std::uint16_t* nach = &zwischen[std::size_t(y) * std::size_t(w)];
            std::uint32_t summe = 0;
            for (int x = 0; x < std::min(radius, w); ++x)
                summe += von[x];
            for (int x = 0; x < w; ++x) {
                if (x + radius < w) summe += von[x + radius];
                nach[x] = teile(summe);
                if (x - radius >= 0) summe -= von[x - radius];
            }
        }
        std::fill(spalten.begin(), spalten.end(), 0u);
        for (int y = 0; y < std::min(radius, h); ++y)
            for (int x = 0; x < w; ++x)
                spalten[std::size_t(x)] +=
                    zwischen[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        for (int y = 0; y < h; ++y) {
            const std::uint16_t* rein =
                y + radius < h ? &zwischen[std::size_t(y + radius) * std::size_t(w)] : nullptr;
            const std::uint16_t* raus =
                y - radius >= 0 ? &zwischen[std::size_t(y - radius) * std::size_t(w)] : nullptr;
            std::uint16_t* nach = &ebene[std::size_t(y) * std::size_t(w)];
            for (int x = 0; x < w; ++x) {
                std::uint32_t& s = spalten[std::size_t(x)];
                if (rein) s += rein[x];
                nach[x] = teile(s);
                if (raus) s -= raus[x];
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild.scanLine(y));
        for (int x = 0; x < w; ++x)
            z[x] = std::uint32_t(ebene[std::size_t(y) * std::size_t(w) + std::size_t(x)]) *
                   0x01010101u;
    }
}

} // namespace Weichzeichner
