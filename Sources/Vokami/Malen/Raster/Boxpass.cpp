#include "Vokami/Malen/Raster/Boxpass.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The passes below are templates on the vector width; the wide ones are all inlined into
// an entry compiled for AVX2 (flatten). GCC still warns that a 32-byte vector would cross
// a call differently without AVX, though no such call remains, and reports it where the
// file ends: so the warning stays off to the end (the file is compiled on its own).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Boxpass {
namespace {

using Wort = std::uint16_t;

// A mean is the box sum over the odd width w = 2r + 1, rounded: (summe + r) / w, never a
// half. A box of bytes sums to at most 255 · 255, so sums fit 16-bit lanes (wrapping on
// the way is harmless, the final sum is exact), and the division is a 16-bit high multiply
// and a shift: for every radius one of the two usual constants is exact over the whole
// range, as the table below proves while compiling.
struct Teiler {
    Wort faktor = 0;   // 0: no exact constant
    Wort zuschlag = 0; // added to the sum before the multiply
    int schiebe = 0;
};

constexpr Teiler teilerFuer(int radius) {
    const std::uint64_t w = std::uint64_t(2 * radius + 1);
    int schiebe = 0;
    while ((std::uint64_t(2) << schiebe) < w)
        ++schiebe;
    const std::uint64_t k = std::uint64_t(1) << (16 + schiebe), groesste = 255 * w + radius;
    // Rounded up: (x · m) >> k is exact while x · (m·w − 2^k) < 2^k.
    const std::uint64_t auf = (k + w - 1) / w;
    if (auf < 65536 && (auf * w - k) * groesste < k) return {Wort(auf), Wort(radius), schiebe};
    // Rounded down, of x + 1: exact while (x + 1) · (2^k − m·w) ≤ 2^k.
    const std::uint64_t ab = k / w;
    if ((groesste + 1) * (k - ab * w) <= k) return {Wort(ab), Wort(radius + 1), schiebe};
    return {};
}

constexpr std::array<Teiler, hoechsterRadius + 1> teilerTafel = [] {
    std::array<Teiler, hoechsterRadius + 1> t{};
    for (int r = 1; r <= hoechsterRadius; ++r)
        t[std::size_t(r)] = teilerFuer(r);
    return t;
}();
static_assert(std::all_of(teilerTafel.begin() + 1, teilerTafel.end(),
                          [](Teiler t) { return t.faktor != 0; }));

// A vector of 16-bit lanes, and for its lane count the bytes of a pixel's channels and
// whole pixels.
using Schmal = Wort __attribute__((vector_size(16)));
using SchmalBytes = std::uint8_t __attribute__((vector_size(8)));
using SchmalPixel = std::uint32_t __attribute__((vector_size(32)));

// The high half of the lanes' products.
inline Schmal hoch(Schmal a, Schmal b) {
#if defined(__x86_64__) && defined(__GNUC__)
    return Schmal(_mm_mulhi_epu16(__m128i(a), __m128i(b)));
#else
    using Doppelt = std::uint32_t __attribute__((vector_size(32)));
    return __builtin_convertvector(
        (__builtin_convertvector(a, Doppelt) * __builtin_convertvector(b, Doppelt)) >> 16, Schmal);
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
using Breit = Wort __attribute__((vector_size(32)));
using BreitBytes = std::uint8_t __attribute__((vector_size(16)));
using BreitPixel = std::uint32_t __attribute__((vector_size(64)));

[[gnu::target("avx2")]] inline Breit hoch(Breit a, Breit b) {
    return Breit(_mm256_mulhi_epu16(__m256i(a), __m256i(b)));
}
#endif

// The operations of the passes on one width of vector of 16-bit lanes.
template <class Vektor, class Bytes, class Pixel> struct Bahn {
    using V = Vektor;
    static constexpr int L = int(sizeof(V) / sizeof(Wort));
    static_assert(sizeof(Bytes) == L && sizeof(Pixel) == 4 * L);

    static V lade(const Wort* p) {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    static void lege(Wort* p, const V& v) { std::memcpy(p, &v, sizeof v); }

    // The channels of L / 4 pixels.
    static V ladeKanaele(const std::uint32_t* p) {
        Bytes b;
        std::memcpy(&b, p, sizeof b);
        return __builtin_convertvector(b, V);
    }

    static void legeKanaele(std::uint32_t* p, const V& v) {
        const Bytes b = __builtin_convertvector(v, Bytes);
        std::memcpy(p, &b, sizeof b);
    }

    // The low bytes of L pixels, and L pixels of white at the lanes' coverage.
    static V ladeNiedrige(const std::uint32_t* p) {
        Pixel q;
        std::memcpy(&q, p, sizeof q);
        return __builtin_convertvector(q & 0xFFu, V);
    }

    static void legeWeiss(std::uint32_t* p, const V& v) {
        Pixel q = __builtin_convertvector(v, Pixel);
        q |= q << 8;
        q |= q << 16;
        std::memcpy(p, &q, sizeof q);
    }

    // Running sums along the vector of every K-th lane.
    template <int K, int S = K> static V summenAuf(const V& v) {
        if constexpr (S >= L)
            return v;
        else
            return summenAuf<K, 2 * S>(
                v + __builtin_shuffle(v, V{}, maske([](int i) { return i < S ? L : i - S; })));
    }

    // The last K lanes, repeated.
    template <int K> static V letzte(const V& v) {
        return __builtin_shuffle(v, maske([](int i) { return L - K + i % K; }));
    }

    static V teile(const V& x, const V& faktor, int schiebe) { return hoch(x, faktor) >> schiebe; }

    template <class F> static constexpr V maske(F f) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return V{Wort(f(int(I)))...};
        }
        (std::make_index_sequence<L>());
    }
};

// Working buffers kept per thread: the blur runs every frame with the same sizes, and
// allocating them anew cost more than the blur of a small layer.
struct Vorrat {
    std::vector<Wort> ebene, zwischen, summen, null;
};

Vorrat& vorrat() {
    thread_local Vorrat v;
    return v;
}

// The field as 16-bit lanes, K a pixel, in rows of n lanes whose padding holds zeros.
template <class B, int K>
[[gnu::always_inline]] inline void lies(const Feld& feld, Wort* ebene, std::ptrdiff_t n) {
    constexpr int proVektor = B::L / K;
    for (int y = 0; y < feld.hoehe; ++y) {
        const std::uint32_t* z = feld.pixel + y * feld.zeilenAbstand;
        Wort* e = ebene + y * n;
        int x = 0;
        for (; x + proVektor <= feld.breite; x += proVektor) {
            if constexpr (K == 1)
                B::lege(e + x, B::ladeNiedrige(z + x));
            else
                B::lege(e + x * 4, B::ladeKanaele(z + x));
        }
        for (; x < feld.breite; ++x)
            for (int k = 0; k < K; ++k)
                e[x * K + k] = Wort((z[x] >> (8 * k)) & 0xFFu);
        std::fill(e + std::ptrdiff_t(feld.breite) * K, e + n, Wort(0));
    }
}

template <class B, int K>
[[gnu::always_inline]] inline void schreibe(const Feld& feld, const Wort* ebene, std::ptrdiff_t n) {
    constexpr int proVektor = B::L / K;
    for (int y = 0; y < feld.hoehe; ++y) {
        std::uint32_t* z = feld.pixel + y * feld.zeilenAbstand;
        const Wort* e = ebene + y * n;
        int x = 0;
        for (; x + proVektor <= feld.breite; x += proVektor) {
            if constexpr (K == 1)
                B::legeWeiss(z + x, B::lade(e + x));
            else
                B::legeKanaele(z + x, B::lade(e + x * 4));
        }
        for (; x < feld.breite; ++x) {
            if constexpr (K == 1)
                z[x] = std::uint32_t(e[x]) * 0x01010101u;
            else
                z[x] = std::uint32_t(e[x * 4]) | std::uint32_t(e[x * 4 + 1]) << 8 |
                       std::uint32_t(e[x * 4 + 2]) << 16 | std::uint32_t(e[x * 4 + 3]) << 24;
        }
    }
}

// One box pass along the rows. Each row becomes running sums (per channel, from the
// left), with zeros before it and its total repeated after it; a box sum is then the
// difference of two of them, whole vectors at a time.
template <class B, int K>
[[gnu::always_inline]] inline void zeilenPass(const Wort* ein, Wort* aus, Wort* summen,
                                              std::ptrdiff_t n, int b, int h, int radius) {
    using V = typename B::V;
    constexpr int L = B::L;
    const Teiler t = teilerTafel[std::size_t(radius)];
    const V faktor = V{} + t.faktor, zuschlag = V{} + t.zuschlag;
    const std::ptrdiff_t vorlauf = std::ptrdiff_t(radius + 1) * K;
    const std::ptrdiff_t fenster = std::ptrdiff_t(2 * radius + 1) * K;
    const std::ptrdiff_t breite = std::ptrdiff_t(b) * K, bis = (breite + L - 1) / L * L;
    std::fill(summen, summen + vorlauf, Wort(0));
    Wort* laufend = summen + vorlauf;
    for (int y = 0; y < h; ++y) {
        const Wort* e = ein + y * n;
        // What the vectors before added up to; the sums within a vector stay off its path.
        V uebertrag{};
        for (std::ptrdiff_t i = 0; i < n; i += L) {
            const V s = B::template summenAuf<K>(B::lade(e + i));
            B::lege(laufend + i, s + uebertrag);
            uebertrag += B::template letzte<K>(s);
        }
        for (std::ptrdiff_t i = n; i < bis + fenster - vorlauf; i += L)
            B::lege(laufend + i, uebertrag);
        Wort* a = aus + y * n;
        for (std::ptrdiff_t i = 0; i < bis; i += L)
            B::lege(a + i, B::teile(B::lade(summen + i + fenster) - B::lade(summen + i) + zuschlag,
                                    faktor, t.schiebe));
        std::fill(a + breite, a + n, Wort(0));
    }
}

// One box pass down the columns, in strips of Z vectors whose running sums stay in
// registers from the top row to the bottom. Rows beyond the field are a row of zeros, so
// the loop has no branches.
template <class B, int Z>
[[gnu::always_inline]] inline void spaltenStreifen(const Wort* ein, Wort* aus, const Wort* null,
                                                   std::ptrdiff_t n, int h, int radius,
                                                   const Teiler& t) {
    using V = typename B::V;
    constexpr int L = B::L;
    const V faktor = V{} + t.faktor, zuschlag = V{} + t.zuschlag;
    std::array<V, Z> summe;
    summe.fill(zuschlag);
    for (int y = 0; y < std::min(radius, h); ++y)
#pragma GCC unroll 4
        for (int z = 0; z < Z; ++z)
            summe[z] += B::lade(ein + y * n + z * L);
    for (int y = 0; y < h; ++y) {
        const Wort* rein = y + radius < h ? ein + (y + radius) * n : null;
        const Wort* raus = y - radius >= 0 ? ein + (y - radius) * n : null;
        Wort* ziel = aus + y * n;
#pragma GCC unroll 4
        for (int z = 0; z < Z; ++z) {
            summe[z] += B::lade(rein + z * L);
            B::lege(ziel + z * L, B::teile(summe[z], faktor, t.schiebe));
            summe[z] -= B::lade(raus + z * L);
        }
    }
}

template <class B>
[[gnu::always_inline]] inline void spaltenPass(const Wort* ein, Wort* aus, const Wort* null,
                                               std::ptrdiff_t n, int h, int radius) {
    constexpr int L = B::L;
    const Teiler t = teilerTafel[std::size_t(radius)];
    std::ptrdiff_t i = 0;
    for (; i + 4 * L <= n; i += 4 * L)
        spaltenStreifen<B, 4>(ein + i, aus + i, null, n, h, radius, t);
    for (; i < n; i += L)
        spaltenStreifen<B, 1>(ein + i, aus + i, null, n, h, radius, t);
}

template <class B, int K>
[[gnu::always_inline]] inline void blureMit(const Feld& feld, const std::array<int, 3>& radien) {
    const int b = feld.breite, h = feld.hoehe;
    // Rows of whole vectors of either width.
    const std::ptrdiff_t n = (std::ptrdiff_t(b) * K + 15) / 16 * 16;
    const std::size_t alle = std::size_t(n) * std::size_t(h);
    Vorrat& v = vorrat();
    if (v.ebene.size() < alle) {
        v.ebene.resize(alle);
        v.zwischen.resize(alle);
    }
    if (v.null.size() < std::size_t(n)) v.null.resize(std::size_t(n));
    const std::size_t summen = std::size_t(n) + std::size_t(2 * hoechsterRadius + 2) * K + 16;
    if (v.summen.size() < summen) v.summen.resize(summen);
    lies<B, K>(feld, v.ebene.data(), n);
    for (int radius : radien) {
        if (radius <= 0) continue;
        zeilenPass<B, K>(v.ebene.data(), v.zwischen.data(), v.summen.data(), n, b, h, radius);
        spaltenPass<B>(v.zwischen.data(), v.ebene.data(), v.null.data(), n, h, radius);
    }
    schreibe<B, K>(feld, v.ebene.data(), n);
}

[[gnu::flatten]] void blureSchmal(const Feld& feld, const std::array<int, 3>& radien, int kanaele) {
    if (kanaele == 1)
        blureMit<Bahn<Schmal, SchmalBytes, SchmalPixel>, 1>(feld, radien);
    else
        blureMit<Bahn<Schmal, SchmalBytes, SchmalPixel>, 4>(feld, radien);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2"), gnu::flatten]] void
blureBreit(const Feld& feld, const std::array<int, 3>& radien, int kanaele) {
    if (kanaele == 1)
        blureMit<Bahn<Breit, BreitBytes, BreitPixel>, 1>(feld, radien);
    else
        blureMit<Bahn<Breit, BreitBytes, BreitPixel>, 4>(feld, radien);
}

const bool mitAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

} // namespace

void blure(const Feld& feld, const std::array<int, 3>& radien, int kanaele, bool breit) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (breit && mitAvx2) return blureBreit(feld, radien, kanaele);
#endif
    (void)breit;
    blureSchmal(feld, radien, kanaele);
}

} // namespace Boxpass
