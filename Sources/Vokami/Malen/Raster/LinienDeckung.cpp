#include "Vokami/Malen/Raster/LinienDeckung.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LinienDeckung {
namespace {

// A segment with what every pixel of it needs, worked out once.
struct Vorbereitet {
    float ax, ay, dx, dy, kehr; // start, direction, 1 / |d|²
};

// Pixels are filled in groups of four.
constexpr int gruppe = 4;

// The same run of pixel groups in rows oben to unten under one segment.
struct Lauf {
    int oben, unten;
    int von, bis; // bis - von + 1 is a whole number of groups
    int strecke;
};

// What every pixel of the line shares.
struct Strich {
    float aussen; // r + 0.5: a pixel centre this far from the segment gets nothing
    float spitze; // lines thinner than a pixel cover at most their width
};

Vorbereitet vorbereite(const Strecke& s) {
    const float dx = s.bx - s.ax, dy = s.by - s.ay;
    const float laenge2 = dx * dx + dy * dy;
    return {s.ax, s.ay, dx, dy, laenge2 > 0 ? 1.0f / laenge2 : 0.0f};
}

// The runs of every row a segment can reach. A row's run is the part of the segment within
// R above or below the row's centre, widened by R: it holds every pixel centre closer than
// R to the segment (the rest would get nothing anyway). A short segment (the usual piece of
// a dense polyline) takes its whole box instead: cheaper than cutting it row by row.
void laeufe(const Vorbereitet& s, int index, float R, const Flaeche& f, std::vector<Lauf>& aus) {
    const float ya = std::min(s.ay, s.ay + s.dy), yb = std::max(s.ay, s.ay + s.dy);
    const int oben = std::max(0, int(std::floor(ya - R)));
    const int unten = std::min(f.hoehe - 1, int(std::ceil(yb + R)));
    if (oben > unten) return;
    const auto lauf = [&](int y0, int y1, float links, float rechts) {
        const int von = std::max(0, int(std::floor(links - 0.5f)));
        const int bis = std::min(f.breite - 1, int(std::ceil(rechts - 0.5f)));
        if (von <= bis) aus.push_back({y0, y1, von, von + ((bis - von) | (gruppe - 1)), index});
    };
    if (s.dx * s.dx + s.dy * s.dy <= 36.0f) {
        lauf(oben, unten, std::min(s.ax, s.ax + s.dx) - R, std::max(s.ax, s.ax + s.dx) + R);
        return;
    }
    const bool flach = std::abs(s.dy) < 1e-6f;
    const float kehrDy = flach ? 0.0f : 1.0f / s.dy;
    for (int y = oben; y <= unten; ++y) {
        const float py = float(y) + 0.5f;
        float t0 = 0, t1 = 1;
        if (flach) {
            if (std::abs(py - s.ay) > R) continue;
        } else {
            t0 = (py - R - s.ay) * kehrDy;
            t1 = (py + R - s.ay) * kehrDy;
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.0f);
            t1 = std::min(t1, 1.0f);
            if (t0 > t1) continue;
        }
        const float x0 = s.ax + s.dx * t0, x1 = s.ax + s.dx * t1;
        lauf(y, y, std::min(x0, x1) - R, std::max(x0, x1) + R);
    }
}

#if defined(__SSE2__)

// Four pixels at a time: exactly the steps of one pixel at a time.
void fuelleSse2(const Lauf* l, std::size_t n, const Vorbereitet* strecken, Strich st, Flaeche& f) {
    const __m128 halb = _mm_set1_ps(0.5f), null = _mm_setzero_ps(), eins = _mm_set1_ps(1.0f);
    const __m128 voll = _mm_set1_ps(255.0f), spitze = _mm_set1_ps(st.spitze);
    const __m128 aussen = _mm_set1_ps(st.aussen);
    for (std::size_t i = 0; i < n; ++i) {
        const Lauf lauf = l[i];
        const Vorbereitet s = strecken[lauf.strecke];
        const __m128 dx = _mm_set1_ps(s.dx), dy = _mm_set1_ps(s.dy), kehr = _mm_set1_ps(s.kehr);
        const __m128 ax = _mm_set1_ps(s.ax);
        for (int y = lauf.oben; y <= lauf.unten; ++y) {
            const float qy = float(y) + 0.5f - s.ay;
            const __m128 quer = _mm_set1_ps(qy * s.dy), vqy = _mm_set1_ps(qy);
            std::uint8_t* zeile = f.deckung + std::ptrdiff_t(y) * f.schritt;
            for (int x = lauf.von; x <= lauf.bis; x += 4) {
                const __m128 spalte = _mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
                const __m128 px = _mm_sub_ps(_mm_add_ps(spalte, halb), ax);
                __m128 t = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, dx), quer), kehr);
                t = _mm_min_ps(_mm_max_ps(t, null), eins);
                const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, dx));
                const __m128 ey = _mm_sub_ps(vqy, _mm_mul_ps(t, dy));
                const __m128 d2 = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
                // Beyond R the coverage clamps to zero: no branch needed.
                __m128 c = _mm_sub_ps(aussen, _mm_sqrt_ps(d2));
                c = _mm_min_ps(_mm_min_ps(_mm_max_ps(c, null), eins), spitze);
                const __m128i ganz = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, voll), halb));
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ganz, ganz), ganz);
                std::int32_t alt;
                std::memcpy(&alt, zeile + x, 4);
                const std::int32_t neu =
                    _mm_cvtsi128_si32(_mm_max_epu8(bytes, _mm_cvtsi32_si128(alt)));
                std::memcpy(zeile + x, &neu, 4);
            }
        }
    }
}

#else

void fuelleEinzeln(const Lauf* l, std::size_t n, const Vorbereitet* strecken, Strich st,
                   Flaeche& f) {
    for (std::size_t i = 0; i < n; ++i) {
        const Lauf lauf = l[i];
        const Vorbereitet s = strecken[lauf.strecke];
        for (int y = lauf.oben; y <= lauf.unten; ++y) {
            const float qy = float(y) + 0.5f - s.ay;
            std::uint8_t* zeile = f.deckung + std::ptrdiff_t(y) * f.schritt;
            for (int x = lauf.von; x <= lauf.bis; ++x) {
                const float px = float(x) + 0.5f - s.ax;
                const float t = std::clamp((px * s.dx + qy * s.dy) * s.kehr, 0.0f, 1.0f);
                const float ex = px - t * s.dx, ey = qy - t * s.dy;
                const float c = std::min(
                    std::clamp(st.aussen - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f), st.spitze);
                zeile[x] = std::max(zeile[x], std::uint8_t(c * 255.0f + 0.5f));
            }
        }
    }
}

#endif

} // namespace

void decke(std::span<const Strecke> strecken, double radius, Flaeche& f) {
    if (strecken.empty() || !(radius > 0)) return;
    const Strich st{float(radius) + 0.5f, float(std::min(1.0, 2 * radius))};
    thread_local std::vector<Vorbereitet> vorbereitet;
    thread_local std::vector<Lauf> alle;
    vorbereitet.clear();
    alle.clear();
    for (std::size_t i = 0; i < strecken.size(); ++i) {
        vorbereitet.push_back(vorbereite(strecken[i]));
        laeufe(vorbereitet.back(), int(i), st.aussen, f, alle);
    }
    for (const Lauf& l : alle) {
        const int erster = l.von / blockBytes, letzter = l.bis / blockBytes;
        for (int y = l.oben; y <= l.unten; ++y) {
            std::uint64_t* zeile = f.bloecke + std::ptrdiff_t(y) * f.woerter;
            for (int b = erster; b <= letzter; ++b)
                zeile[b / 64] |= std::uint64_t(1) << (b % 64);
        }
    }
#if defined(__SSE2__)
    fuelleSse2(alle.data(), alle.size(), vorbereitet.data(), st, f);
#else
    fuelleEinzeln(alle.data(), alle.size(), vorbereitet.data(), st, f);
#endif
}

} // namespace LinienDeckung
