#pragma once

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

} // namespace Pixelmathe
