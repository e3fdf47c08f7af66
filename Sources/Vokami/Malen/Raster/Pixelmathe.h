#pragma once

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Arithmetic on premultiplied ARGB32 pixels, rounded as Qt's raster engine rounds, for the
// pixel loops that must give the engine's own bytes.
namespace Pixelmathe {

// All four premultiplied channels times a/255.
inline std::uint32_t byteMal(std::uint32_t px, std::uint32_t a) {
    std::uint32_t t = (px & 0x00FF00FFu) * a;
    t = (t + ((t >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8;
    t &= 0x00FF00FFu;
    std::uint32_t u = ((px >> 8) & 0x00FF00FFu) * a;
    u = (u + ((u >> 8) & 0x00FF00FFu) + 0x00800080u);
    u &= 0xFF00FF00u;
    return t | u;
}

// Four premultiplied channels added, each up to full.
inline std::uint32_t summeGesaettigt(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t tief = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const std::uint32_t uebertrag = ((a & b) | ((a | b) & tief)) & 0x80808080u;
    return (tief ^ ((a ^ b) & 0x80808080u)) | ((uebertrag >> 7) * 0xFFu);
}

// A premultiplied colour at coverage c (0…255) onto a pixel, as the engine's source-over or
// plus blend of a span does it.
inline void mische(std::uint32_t& ziel, std::uint32_t farbe, std::uint32_t c, bool plus) {
    if (!c || !farbe) return;
    if (plus) {
        const std::uint32_t summe = summeGesaettigt(ziel, farbe);
        ziel = c == 255 ? summe : byteMal(summe, c) + byteMal(ziel, 255 - c);
        return;
    }
    const std::uint32_t s = c == 255 ? farbe : byteMal(farbe, c);
    ziel = s + byteMal(ziel, 255 - (s >> 24));
}

#if defined(__SSE2__)
// The same for four pixels at once, each channel in a 16-bit lane: two pixels a register.
namespace Vier {

// Channels (16-bit lanes) times factors (0…255, one a lane) / 255, rounded as byteMal.
inline __m128i byteMal(__m128i kanaele, __m128i faktoren) {
    const __m128i t = _mm_mullo_epi16(kanaele, faktoren);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i alphas(__m128i kanaele) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(kanaele, 0xFF), 0xFF);
}

// Four premultiplied colours at coverages c (0…255 in 32-bit lanes) onto four pixels, as
// mische does each.
inline __m128i mische(__m128i ziel, __m128i farben, __m128i c, bool plus) {
    const __m128i null = _mm_setzero_si128(), voll = _mm_set1_epi16(255);
    const __m128i c16 = _mm_packs_epi32(c, c);
    const __m128i paare = _mm_unpacklo_epi16(c16, c16);
    const __m128i cLo = _mm_unpacklo_epi32(paare, paare), cHi = _mm_unpackhi_epi32(paare, paare);
    const __m128i zLo = _mm_unpacklo_epi8(ziel, null), zHi = _mm_unpackhi_epi8(ziel, null);
    if (plus) {
        const __m128i summe = _mm_adds_epu8(ziel, farben);
        const __m128i sLo = _mm_unpacklo_epi8(summe, null), sHi = _mm_unpackhi_epi8(summe, null);
        const __m128i lo = _mm_add_epi16(byteMal(sLo, cLo), byteMal(zLo, _mm_sub_epi16(voll, cLo)));
        const __m128i hi = _mm_add_epi16(byteMal(sHi, cHi), byteMal(zHi, _mm_sub_epi16(voll, cHi)));
        return _mm_packus_epi16(lo, hi);
    }
    const __m128i sLo = byteMal(_mm_unpacklo_epi8(farben, null), cLo);
    const __m128i sHi = byteMal(_mm_unpackhi_epi8(farben, null), cHi);
    const __m128i lo = _mm_add_epi16(sLo, byteMal(zLo, _mm_sub_epi16(voll, alphas(sLo))));
    const __m128i hi = _mm_add_epi16(sHi, byteMal(zHi, _mm_sub_epi16(voll, alphas(sHi))));
    return _mm_packus_epi16(lo, hi);
}

// Four premultiplied colours whole over four pixels, as mische at full coverage.
inline __m128i voll(__m128i ziel, __m128i farben, bool plus) {
    if (plus) return _mm_adds_epu8(ziel, farben);
    const __m128i null = _mm_setzero_si128(), voll = _mm_set1_epi16(255);
    const __m128i fLo = _mm_unpacklo_epi8(farben, null), fHi = _mm_unpackhi_epi8(farben, null);
    const __m128i lo = byteMal(_mm_unpacklo_epi8(ziel, null), _mm_sub_epi16(voll, alphas(fLo)));
    const __m128i hi = byteMal(_mm_unpackhi_epi8(ziel, null), _mm_sub_epi16(voll, alphas(fHi)));
    return _mm_add_epi8(farben, _mm_packus_epi16(lo, hi));
}

} // namespace Vier
#endif

} // namespace Pixelmathe
