#pragma once

#include <algorithm>
#include <cstdint>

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

// A premultiplied colour at coverage c (0…255) onto a pixel, as the engine's source-over or
// plus blend of a span does it.
inline void mische(std::uint32_t& ziel, std::uint32_t farbe, std::uint32_t c, bool plus) {
    if (!c || !farbe) return;
    if (plus) {
        std::uint32_t summe = 0;
        for (int k = 0; k < 32; k += 8)
            summe |= std::min(((ziel >> k) & 0xFFu) + ((farbe >> k) & 0xFFu), 255u) << k;
        ziel = c == 255 ? summe : byteMal(summe, c) + byteMal(ziel, 255 - c);
        return;
    }
    const std::uint32_t s = c == 255 ? farbe : byteMal(farbe, c);
    ziel = s + byteMal(ziel, 255 - (s >> 24));
}

} // namespace Pixelmathe
