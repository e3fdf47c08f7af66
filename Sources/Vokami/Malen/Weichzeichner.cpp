#include "Vokami/Malen/Weichzeichner.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VOKAMI_AUCH_AVX2 [[gnu::target_clones("avx2", "default")]]
#define VOKAMI_MIT_AVX2 1
#define VOKAMI_AVX2 [[gnu::target("avx2")]]
#else
#define VOKAMI_AUCH_AVX2
#define VOKAMI_MIT_AVX2 0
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

#if VOKAMI_MIT_AVX2
// The blur for processors with AVX2. Each channel sum fits 16 bits (at most 255 × 255 for
// the widest box), so one 256-bit register holds four pixels' sums. The horizontal pass
// takes differences of a running total along the row (exact even where 16-bit totals wrap),
// so the pixels of a row need no serial sum; it fills a ring of the rows the vertical pass
// still needs instead of a copy of the image. Same integers, same division: same bytes as
// the plain routine.

// Buffers kept per thread: the blur runs every frame with the same sizes.
struct Vorrat {
    std::vector<std::uint16_t> spalten; // the vertical sums, four lanes per pixel
    std::vector<std::uint16_t> summen;  // running totals along one row
    std::vector<std::uint32_t> ring;    // horizontally blurred rows
};

Vorrat& vorrat() {
    thread_local Vorrat v;
    return v;
}

// The plain routine's division, (s·k + 2²³) >> 24, in 16-bit lanes: k = 2⁸·hoch + tief
// splits the 40-bit product into parts that fit, with the one carry between them kept.
struct Teiler {
    __m256i hoch, tief;
};

VOKAMI_AVX2 inline Teiler teiler(std::uint32_t kehrwert) {
    return {_mm256_set1_epi16(short(kehrwert >> 8)),
            _mm256_set1_epi16(short((kehrwert & 255) << 8))};
}

VOKAMI_AVX2 inline __m256i teile(__m256i s, const Teiler& t) {
    const __m256i oben = _mm256_mulhi_epu16(s, t.hoch);
    const __m256i unten = _mm256_mullo_epi16(s, t.hoch);
    const __m256i rest = _mm256_add_epi16(unten, _mm256_mulhi_epu16(s, t.tief));
    // All ones where adding the low parts did not wrap.
    const __m256i ohneUebertrag = _mm256_cmpeq_epi16(_mm256_max_epu16(rest, unten), rest);
    const __m256i q = _mm256_add_epi16(oben, _mm256_srli_epi16(rest, 15));
    return _mm256_add_epi16(q, _mm256_add_epi16(ohneUebertrag, _mm256_set1_epi16(1)));
}

// Sixteen quotients (each at most 255) back to four pixels.
VOKAMI_AVX2 inline __m128i packe(__m256i q) {
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(q, q), 0x08));
}

VOKAMI_AVX2 inline __m256i vierBreit(const std::uint32_t* px) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px)));
}

VOKAMI_AVX2 inline __m256i lade(const std::uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VOKAMI_AVX2 inline void lege(std::uint16_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The first pixel in [von, bis) that is not clear, else bis.
VOKAMI_AVX2 int ersterBelegter(const std::uint32_t* z, int von, int bis) {
    int x = von;
    for (; x + 8 <= bis; x += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + x));
        if (!_mm256_testz_si256(v, v)) break;
    }
    for (; x < bis; ++x)
        if (z[x]) return x;
    return bis;
}

// The last pixel in [von, bis) that is not clear, else von − 1.
VOKAMI_AVX2 int letzterBelegter(const std::uint32_t* z, int von, int bis) {
    int x = bis;
    for (; x - 8 >= von; x -= 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(z + x - 8));
        if (!_mm256_testz_si256(v, v)) break;
    }
    for (; x > von; --x)
        if (z[x - 1]) return x - 1;
    return von - 1;
}

// Horizontal box pass over n pixels of a row into nach (room for n rounded up to four).
// summen[k] holds the total of the row's pixels before k − radius, so a box is the
// difference of two entries; before the row it is zero, beyond it the row's total.
VOKAMI_AVX2 void zeileAvx2(const std::uint32_t* von, std::uint32_t* nach, int n, int radius,
                           const Teiler& t, std::uint16_t* summen) {
    const int nRund = (n + 3) & ~3;
    std::memset(summen, 0, std::size_t(radius + 1) * 4 * sizeof(std::uint16_t));
    std::uint16_t* laufend = summen + std::ptrdiff_t(radius + 1) * 4;
    __m256i bisher = _mm256_setzero_si256(); // the total so far, in all four pixel slots
    for (int x = 0; x < n; x += 4) {
        __m256i v;
        if (x + 4 <= n) {
            v = vierBreit(von + x);
        } else {
            std::uint32_t rest[4] = {};
            std::memcpy(rest, von + x, std::size_t(n - x) * 4);
            v = vierBreit(rest);
        }
        // Running total within the four pixels: pairs first, then the first pair's sum
        // into the second pair.
        v = _mm256_add_epi16(v, _mm256_slli_si256(v, 8));
        v = _mm256_add_epi16(v, _mm256_shuffle_epi32(_mm256_permute2x128_si256(v, v, 0x08), 0xEE));
        // The block's own total moves the carry on: one addition per block stays in the
        // chain from block to block.
        const __m256i block = _mm256_permute4x64_epi64(v, 0xFF);
        lege(laufend + std::ptrdiff_t(x) * 4, _mm256_add_epi16(v, bisher));
        bisher = _mm256_add_epi16(bisher, block);
    }
    for (int k = radius + 1 + nRund; k <= nRund + 2 * radius; ++k)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(summen + std::ptrdiff_t(k) * 4),
                         _mm256_castsi256_si128(bisher));
    const std::ptrdiff_t breite = std::ptrdiff_t(2 * radius + 1) * 4;
    for (int x = 0; x < n; x += 4) {
        const std::uint16_t* links = summen + std::ptrdiff_t(x) * 4;
        const __m256i s = _mm256_sub_epi16(lade(links + breite), lade(links));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(nach + x), packe(teile(s, t)));
    }
}

VOKAMI_AVX2 void weichzeichneAvx2(QImage& bild, double sigmaPixel) {
    const int w = bild.width();
    const int h = bild.height();
    const std::ptrdiff_t schritt = bild.bytesPerLine() / 4;
    auto* daten = reinterpret_cast<std::uint32_t*>(bild.bits());
    const auto zeileVon = [&](int y) { return daten + std::ptrdiff_t(y) * schritt; };
    // The box around what is drawn: only it, grown by each pass's radius, can change.
    int oben = 0;
    while (oben < h && ersterBelegter(zeileVon(oben), 0, w) == w)
        ++oben;
    if (oben == h) return;
    int unten = h - 1;
    while (ersterBelegter(zeileVon(unten), 0, w) == w)
        --unten;
    int links = w, rechts = -1;
    for (int y = oben; y <= unten; ++y) {
        links = ersterBelegter(zeileVon(y), 0, links);
        rechts = letzterBelegter(zeileVon(y), rechts + 1, w);
    }

    Vorrat& v = vorrat();
    for (int radius : boxRadien(sigmaPixel)) {
        radius = std::min(radius, 127);
        if (radius <= 0) continue;
        const Teiler t = teiler(std::uint32_t(((1u << 24) + radius) / (2 * radius + 1)));
        links = std::max(0, links - radius);
        rechts = std::min(w - 1, rechts + radius);
        const int breite = rechts - links + 1;
        const int zeilenSchritt = (breite + 3) & ~3;
        const int vonY = oben;
        const int bisY = unten;
        oben = std::max(0, oben - radius);
        unten = std::min(h - 1, unten + radius);

        // Rows of the horizontal pass live in a ring of as many rows as a box is high:
        // the row entering the box takes the place of the one that left it.
        const int ringZeilen = 2 * radius + 1;
        v.ring.resize(std::size_t(ringZeilen) * std::size_t(zeilenSchritt));
        v.summen.resize(std::size_t(zeilenSchritt + 2 * radius + 1) * 4);
        v.spalten.assign(std::size_t(zeilenSchritt) * 4, 0);
        // Held apart from the vector: vector stores may alias it and would reload it.
        std::uint16_t* const spalten = v.spalten.data();
        const auto imRing = [&](int y) {
            return &v.ring[std::size_t(y % ringZeilen) * std::size_t(zeilenSchritt)];
        };
        int naechste = vonY; // the next row to blur horizontally
        const auto waagrechtBis = [&](int y) {
            for (; naechste <= std::min(y, bisY); ++naechste)
                zeileAvx2(zeileVon(naechste) + links, imRing(naechste), breite, radius, t,
                          v.summen.data());
        };
        // Rows outside the drawn band are clear.
        const auto quelle = [&](int y) -> const std::uint32_t* {
            return y >= vonY && y <= bisY ? imRing(y) : nullptr;
        };

        waagrechtBis(oben + radius - 1);
        for (int y = oben; y < std::min(oben + radius, h); ++y) {
            const std::uint32_t* q = quelle(y);
            if (!q) continue;
            for (int x = 0; x < breite; x += 4) {
                std::uint16_t* s = spalten + std::ptrdiff_t(x) * 4;
                lege(s, _mm256_add_epi16(lade(s), vierBreit(q + x)));
            }
        }
        for (int y = oben; y <= unten; ++y) {
            waagrechtBis(y + radius);
            const std::uint32_t* rein = quelle(y + radius);
            const std::uint32_t* raus = quelle(y - radius);
            std::uint32_t* z = zeileVon(y) + links;
            for (int x = 0; x < breite; x += 4) {
                std::uint16_t* s = spalten + std::ptrdiff_t(x) * 4;
                __m256i summe = lade(s);
                if (rein) summe = _mm256_add_epi16(summe, vierBreit(rein + x));
                const __m128i px = packe(teile(summe, t));
                if (x + 4 <= breite) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(z + x), px);
                } else {
                    std::uint32_t rest[4];
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), px);
                    std::memcpy(z + x, rest, std::size_t(breite - x) * 4);
                }
                if (raus) summe = _mm256_sub_epi16(summe, vierBreit(raus + x));
                lege(s, summe);
            }
        }
    }
}
#endif

} // namespace

int reichweite(double sigmaPixel) {
    if (!(sigmaPixel > 0.2)) return 0;
    int summe = 0;
    for (int radius : boxRadien(sigmaPixel))
        summe += std::clamp(radius, 0, 127);
    return summe;
}

void weichzeichne(QImage& bild, double sigmaPixel) {
#if VOKAMI_MIT_AVX2
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (avx2) {
        if (bild.isNull() || !(sigmaPixel > 0.2)) return;
        if (bild.format() != QImage::Format_ARGB32_Premultiplied)
            bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        weichzeichneAvx2(bild, sigmaPixel);
        return;
    }
#endif
    weichzeichneSchlicht(bild, sigmaPixel);
}

// Both plain blurs are also built for AVX2 and picked at load time: where the painting
// around them leaves the upper halves of the vector registers in use, every plain SSE
// instruction waits on them: that made the blur of a live frame five times slower.
VOKAMI_AUCH_AVX2 void weichzeichneSchlicht(QImage& bild, double sigmaPixel) {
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
