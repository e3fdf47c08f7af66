#include "Vokami/Malen/Hochskalierer.h"

#include "Vokami/Malen/Direktmaler.h"
#include "Vokami/Malen/Pixelmathe.h"
#include "Vokami/Malen/Vektoreinheit.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VOKAMI_MIT_AVX2 1
#else
#define VOKAMI_MIT_AVX2 0
#endif

namespace {

inline const std::uint32_t* zeileVon(const QImage& bild, int y) {
    return reinterpret_cast<const std::uint32_t*>(bild.constScanLine(y));
}

// Whether every pixel on the border of bild is clear: then the clamped samples beyond its
// edges and the partly covered device pixels along them add nothing, whatever the engine
// does with them.
bool randKlar(const QImage& bild) {
    const int w = bild.width(), h = bild.height();
    const std::uint32_t* oben = zeileVon(bild, 0);
    const std::uint32_t* unten = zeileVon(bild, h - 1);
    for (int x = 0; x < w; ++x)
        if (oben[x] | unten[x]) return false;
    for (int y = 1; y < h - 1; ++y) {
        const std::uint32_t* z = zeileVon(bild, y);
        if (z[0] | z[w - 1]) return false;
    }
    return true;
}

// Where a device pixel samples the layer along one axis: between pixel index and index + 1,
// gewicht/256 of the way. Device pixel i samples (i + 0.5 - versatz) / massstab - 0.5 in
// layer pixels, in 16.16 fixed point as the engine steps it; beyond the edges the edge pixel.
struct Stelle {
    int index;
    std::uint32_t gewicht;
};

inline Stelle stelle(double u, int n) {
    const auto f = static_cast<std::int64_t>(std::floor(u * 65536.0));
    const int i = static_cast<int>(f >> 16);
    if (i < 0) return {0, 0};
    if (i >= n - 1) return {n - 2, 256};
    return {i, static_cast<std::uint32_t>(f & 0xFFFF) >> 8};
}

// Two pixels weighed channel by channel: a·(256 − g) + b·g, truncated.
inline std::uint32_t zwischen(std::uint32_t a, std::uint32_t b, std::uint32_t g) {
    const std::uint32_t r = 256 - g;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * r + (b & 0x00FF00FFu) * g) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * r + ((b >> 8) & 0x00FF00FFu) * g) & 0xFF00FF00u;
    return rb | ag;
}

// The device columns of one call: which two layer columns each samples and how.
struct Spalten {
    int n = 0;                          // device columns; the tables run 8 further
    std::vector<int> spalte;            // the left of the two layer columns
    std::vector<std::uint16_t> gewicht; // 0…256 toward the right one
    // Per eight device columns: the first of eight layer pixels that hold all they read,
    // or -1 where they read more (a layer shown at less than 8/7 of its size).
    std::vector<int> basis;
    // What the tables were made for: a frame's layers repeat the last frame's places.
    int x0 = 0, w = 0;
    double a = 0, b = 0;
};

// Device columns von…bis; empty when von > bis.
struct Spanne {
    int von, bis;

    void nimmAuf(Spanne s) {
        if (s.von > s.bis) return;
        if (von > bis) {
            *this = s;
            return;
        }
        von = std::min(von, s.von);
        bis = std::max(bis, s.bis);
    }
};

// One layer row scaled to the device's width.
struct Breitzeile {
    std::vector<std::uint32_t> px;
    int quelle = -1;      // the layer row it holds
    Spanne belegt{0, -1}; // beyond it the row is clear
};

// The two steps of a device row, plain or with wider vectors.
struct Rechenwerk {
    // Scales layer row q to device columns von…bis (von a multiple of 8) into z; may write
    // up to seven columns further. Returns the columns that may be other than clear.
    Spanne (*dehne)(const std::uint32_t* q, const Spalten& s, int von, int bis, std::uint32_t* z);
    // Weighs two scaled rows (gewicht/256 toward unten) and blends them onto ziel at
    // coverage c (0…255), columns von…bis.
    void (*mische)(std::uint32_t* ziel, const std::uint32_t* oben, const std::uint32_t* unten,
                   std::uint32_t gewicht, int von, int bis, std::uint32_t c, bool plus);
};

Spanne dehneEinzeln(const std::uint32_t* q, const Spalten& s, int von, int bis, std::uint32_t* z) {
    Spanne belegt{0, -1};
    for (int i = von; i <= bis; ++i) {
        const int k = s.spalte[std::size_t(i)];
        const std::uint32_t a = q[k], b = q[k + 1];
        z[i] = (a | b) ? zwischen(a, b, s.gewicht[std::size_t(i)]) : 0u;
        if (z[i]) belegt.nimmAuf({i, i});
    }
    return belegt;
}

void mischeEinzeln(std::uint32_t* ziel, const std::uint32_t* oben, const std::uint32_t* unten,
                   std::uint32_t gewicht, int von, int bis, std::uint32_t c, bool plus) {
    for (int i = von; i <= bis; ++i) {
        const std::uint32_t a = oben[i], b = unten[i];
        if (a | b) Pixelmathe::mische(ziel[i], zwischen(a, b, gewicht), c, plus);
    }
}

#if VOKAMI_MIT_AVX2
#define VOKAMI_AVX2 [[gnu::target("avx2"), gnu::always_inline]] inline

// a·(256 − g) + b·g >> 8 in 16-bit lanes: a·256 + (b − a)·g wraps back into range.
VOKAMI_AVX2 __m256i zwischen16(__m256i a, __m256i b, __m256i g) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), g)),
        8);
}

// x·a/255 in 16-bit lanes, rounded as Pixelmathe::byteMal() rounds.
VOKAMI_AVX2 __m256i byteMal16(__m256i x, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Consecutive device columns read at most eight neighbouring layer pixels: one load and two
// permutes in place of sixteen single reads.
[[gnu::target("avx2")]] Spanne dehneAvx2(const std::uint32_t* q, const Spalten& s, int von, int bis,
                                         std::uint32_t* z) {
    const __m256i null = _mm256_setzero_si256(), eins = _mm256_set1_epi32(1);
    Spanne belegt{0, -1};
    for (int i = von; i <= bis; i += 8) {
        const int basis = s.basis[std::size_t(i) / 8];
        if (basis < 0) {
            belegt.nimmAuf(dehneEinzeln(q, s, i, std::min(i + 7, bis), z));
            continue;
        }
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + basis));
        if (_mm256_testz_si256(v, v)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(z + i), null);
            continue;
        }
        const __m256i k = _mm256_sub_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&s.spalte[std::size_t(i)])),
            _mm256_set1_epi32(basis));
        const __m256i a = _mm256_permutevar8x32_epi32(v, k);
        const __m256i b = _mm256_permutevar8x32_epi32(v, _mm256_add_epi32(k, eins));
        // Each column's weight in its pixel's four lanes, as the unpacks below lay pixels out.
        __m256i g = _mm256_cvtepu16_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s.gewicht[std::size_t(i)])));
        g = _mm256_or_si256(g, _mm256_slli_epi32(g, 16));
        const __m256i tief = zwischen16(_mm256_unpacklo_epi8(a, null),
                                        _mm256_unpacklo_epi8(b, null), _mm256_unpacklo_epi32(g, g));
        const __m256i hoch = zwischen16(_mm256_unpackhi_epi8(a, null),
                                        _mm256_unpackhi_epi8(b, null), _mm256_unpackhi_epi32(g, g));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(z + i), _mm256_packus_epi16(tief, hoch));
        belegt.nimmAuf({i, std::min(i + 7, bis)});
    }
    return belegt;
}

// Source-over or plus of two pixels' premultiplied colours (16-bit lanes) onto ziel's
// unpacked pixels, at coverage c (all lanes; ganz when it is 255).
template <bool plus, bool ganz>
VOKAMI_AVX2 __m256i blende16(__m256i ziel, __m256i farbe, __m256i c) {
    if constexpr (plus) {
        const __m256i summe =
            _mm256_min_epi16(_mm256_add_epi16(ziel, farbe), _mm256_set1_epi16(255));
        if constexpr (ganz) return summe;
        return _mm256_add_epi16(byteMal16(summe, c),
                                byteMal16(ziel, _mm256_sub_epi16(_mm256_set1_epi16(255), c)));
    } else {
        if constexpr (!ganz) farbe = byteMal16(farbe, c);
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(farbe, 0xFF), 0xFF);
        return _mm256_add_epi16(farbe,
                                byteMal16(ziel, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
    }
}

template <bool plus, bool ganz>
[[gnu::target("avx2")]] void mischeAvx2(std::uint32_t* ziel, const std::uint32_t* oben,
                                        const std::uint32_t* unten, std::uint32_t gewicht, int von,
                                        int bis, std::uint32_t c) {
    const __m256i null = _mm256_setzero_si256();
    const __m256i g = _mm256_set1_epi16(short(gewicht)), deckung = _mm256_set1_epi16(short(c));
    const __m256i stufen = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = von; i <= bis; i += 8) {
        // The scaled rows run past bis; the target does not.
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(oben + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(unten + i));
        const __m256i beide = _mm256_or_si256(a, b);
        if (_mm256_testz_si256(beide, beide)) continue;
        auto* p = reinterpret_cast<__m256i*>(ziel + i);
        const bool voll = i + 8 <= bis + 1;
        const __m256i maske = _mm256_cmpgt_epi32(_mm256_set1_epi32(bis + 1 - i), stufen);
        const __m256i d = voll ? _mm256_loadu_si256(p)
                               : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), maske);
        const __m256i tief = blende16<plus, ganz>(
            _mm256_unpacklo_epi8(d, null),
            zwischen16(_mm256_unpacklo_epi8(a, null), _mm256_unpacklo_epi8(b, null), g), deckung);
        const __m256i hoch = blende16<plus, ganz>(
            _mm256_unpackhi_epi8(d, null),
            zwischen16(_mm256_unpackhi_epi8(a, null), _mm256_unpackhi_epi8(b, null), g), deckung);
        const __m256i neu = _mm256_packus_epi16(tief, hoch);
        if (voll)
            _mm256_storeu_si256(p, neu);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), maske, neu);
    }
}

void mischeMitAvx2(std::uint32_t* ziel, const std::uint32_t* oben, const std::uint32_t* unten,
                   std::uint32_t gewicht, int von, int bis, std::uint32_t c, bool plus) {
    if (plus)
        (c == 255 ? mischeAvx2<true, true> : mischeAvx2<true, false>)(ziel, oben, unten, gewicht,
                                                                      von, bis, c);
    else
        (c == 255 ? mischeAvx2<false, true> : mischeAvx2<false, false>)(ziel, oben, unten, gewicht,
                                                                        von, bis, c);
}

bool avx2Da() {
    static const bool da = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return da;
}
#endif

// The tables for device columns x0 … x0 + n − 1 sampling a layer w pixels wide at scale a
// from offset b. A frame composites a few layers, each at the same place as the last
// frame's: a few tables kept per thread are made once.
const Spalten& spaltenFuer(int x0, int n, double a, double b, int w) {
    thread_local std::array<Spalten, 4> vorrat;
    thread_local std::size_t naechste = 0;
    for (const Spalten& s : vorrat)
        if (s.n == n && s.x0 == x0 && s.a == a && s.b == b && s.w == w) return s;
    Spalten& s = vorrat[naechste];
    naechste = (naechste + 1) % vorrat.size();
    s.n = n;
    s.x0 = x0;
    s.a = a;
    s.b = b;
    s.w = w;
    s.spalte.resize(std::size_t(n) + 8);
    s.gewicht.resize(std::size_t(n) + 8);
    for (int i = 0; i < n; ++i) {
        const Stelle st = stelle((x0 + i + 0.5 - b) / a - 0.5, w);
        s.spalte[std::size_t(i)] = st.index;
        s.gewicht[std::size_t(i)] = std::uint16_t(st.gewicht);
    }
    // The vector steps run in whole groups: the columns past the end repeat the last one.
    std::fill(s.spalte.begin() + n, s.spalte.end(), s.spalte[std::size_t(n) - 1]);
    std::fill(s.gewicht.begin() + n, s.gewicht.end(), s.gewicht[std::size_t(n) - 1]);
    s.basis.resize(std::size_t(n + 7) / 8);
    for (int i = 0; i < n; i += 8) {
        const int erste = s.spalte[std::size_t(i)];
        const int letzte = s.spalte[std::size_t(i) + 7] + 1;
        const int basis = std::min(erste, w - 8);
        s.basis[std::size_t(i) / 8] = basis >= 0 && letzte - basis <= 7 ? basis : -1;
    }
    return s;
}

} // namespace

namespace Hochskalierer {

namespace {

bool zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRect& belegt,
             bool avx2) {
    QImage* zielBild = Direktmaler::zielbild(ziel);
    if (!zielBild || bild.format() != QImage::Format_ARGB32_Premultiplied ||
        !ziel.testRenderHint(QPainter::SmoothPixmapTransform) || bild.isNull() || bereich.isEmpty())
        return false;
    const bool plus = ziel.compositionMode() == QPainter::CompositionMode_Plus;
    const QTransform t = ziel.deviceTransform();
    const int w = bild.width(), h = bild.height();
    // Device pixels per layer pixel and where the layer starts on the device.
    const double ax = t.m11() * bereich.width() / w, ay = t.m22() * bereich.height() / h;
    const double bx = t.m11() * bereich.left() + t.dx(), by = t.m22() * bereich.top() + t.dy();
    // Only enlarging: shrinking samples far apart, where the engine filters otherwise.
    if (!(ax >= 1.0) || !(ay >= 1.0)) return false;
    const int breite = zielBild->width(), hoehe = zielBild->height();
    // A layer whose border holds colour is the same picture where it reaches a layer pixel
    // past the target on every side (as a glow's margin does): no device pixel of the target
    // samples beyond its edge pixels, and its partly covered rim lies outside the target.
    const bool klarerRand = randKlar(bild);
    if (!klarerRand && !(bx + ax <= 0 && by + ay <= 0 && bx + ax * (w - 1) >= breite &&
                         by + ay * (h - 1) >= hoehe))
        return false;
    const QRect quelle =
        belegt.intersected(klarerRand ? bild.rect().adjusted(1, 1, -1, -1) : bild.rect());
    if (quelle.isEmpty()) return true; // all clear: drawing changes nothing

    // The engine's span opacity: 0…256 scaled into the coverage of a full span.
    const auto intDeckkraft = static_cast<std::uint32_t>(std::lround(ziel.opacity() * 256));
    const std::uint32_t c = (255 * std::min(intDeckkraft, 256u)) >> 8;
    if (c == 0) return true;

    // The device pixels whose samples reach the occupied part.
    const auto geraetVon = [](double u, double a, double b) {
        return static_cast<int>(std::floor((u + 0.5) * a + b - 0.5));
    };
    const int x0 = std::max(0, geraetVon(quelle.left() - 1, ax, bx));
    const int x1 = std::min(breite - 1, geraetVon(quelle.right() + 1, ax, bx) + 1);
    const int y0 = std::max(0, geraetVon(quelle.top() - 1, ay, by));
    const int y1 = std::min(hoehe - 1, geraetVon(quelle.bottom() + 1, ay, by) + 1);
    if (x0 > x1 || y0 > y1) return true;

    // Qt's own drawing may have left the vector unit in a state that slows every SSE step.
    Vektoreinheit::raeume();

#if VOKAMI_MIT_AVX2
    const Rechenwerk werk =
        avx2 ? Rechenwerk{dehneAvx2, mischeMitAvx2} : Rechenwerk{dehneEinzeln, mischeEinzeln};
#else
    (void)avx2;
    const Rechenwerk werk{dehneEinzeln, mischeEinzeln};
#endif

    // The column tables span every device column the layer covers, so they do not change
    // when only the occupied part moves; this call uses columns von…bis of them.
    const int xa = std::max(0, geraetVon(-1, ax, bx));
    const int n = std::min(breite - 1, geraetVon(w, ax, bx) + 1) - xa + 1;
    const Spalten& spalten = spaltenFuer(xa, n, ax, bx, w);
    const int von = x0 - xa, bis = x1 - xa;

    // Scratch kept per thread: the painting thread and the caller's may both composite.
    thread_local Breitzeile zeilen[2];
    for (Breitzeile& z : zeilen) {
        z.px.assign(std::size_t(n) + 8, 0);
        z.quelle = -1;
        z.belegt = {0, -1};
    }
    Breitzeile* oben = &zeilen[0];
    Breitzeile* unten = &zeilen[1];

    // Scales layer row r into z once; consecutive device rows share it. Every row of a call
    // is scaled over the same columns, so what lies beyond a row's own part is clear.
    const auto fuelle = [&](Breitzeile& z, int r) {
        z.quelle = r;
        if (r >= quelle.top() && r <= quelle.bottom()) {
            z.belegt = werk.dehne(zeileVon(bild, r), spalten, von & ~7, bis, z.px.data());
        } else if (z.belegt.von <= z.belegt.bis) {
            std::fill(z.px.begin() + z.belegt.von, z.px.begin() + z.belegt.bis + 1, 0u);
            z.belegt = {0, -1};
        }
    };

    uchar* bits = const_cast<uchar*>(zielBild->constBits());
    const qsizetype schritt = zielBild->bytesPerLine();
    for (int y = y0; y <= y1; ++y) {
        const Stelle zs = stelle((y + 0.5 - by) / ay - 0.5, h);
        if (oben->quelle != zs.index) {
            if (unten->quelle == zs.index)
                std::swap(oben, unten);
            else
                fuelle(*oben, zs.index);
        }
        if (unten->quelle != zs.index + 1) fuelle(*unten, zs.index + 1);
        Spanne lauf = oben->belegt;
        lauf.nimmAuf(unten->belegt);
        lauf = {std::max(lauf.von, von), std::min(lauf.bis, bis)};
        if (lauf.von > lauf.bis) continue;
        auto* zeile = reinterpret_cast<std::uint32_t*>(bits + schritt * y) + xa;
        werk.mische(zeile, oben->px.data(), unten->px.data(), zs.gewicht, lauf.von, lauf.bis, c,
                    plus);
    }
    return true;
}

} // namespace

bool zeichne(QPainter& ziel, const QRectF& bereich, const QImage& bild, const QRect& belegt) {
#if VOKAMI_MIT_AVX2
    return zeichne(ziel, bereich, bild, belegt, avx2Da());
#else
    return zeichne(ziel, bereich, bild, belegt, false);
#endif
}

bool zeichneOhneAvx2(QPainter& ziel, const QRectF& bereich, const QImage& bild,
                     const QRect& belegt) {
    return zeichne(ziel, bereich, bild, belegt, false);
}

} // namespace Hochskalierer
