#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The passes behind the blur: three box blurs per axis over a field of premultiplied
// ARGB32 pixels, in place, outside the field counting as clear. Every pass rounds its
// means to whole bytes, so all of it is exact integer work with the same result on every
// processor; where it has AVX2 the passes run on vectors twice as wide. Working buffers
// stay with the thread from frame to frame.
namespace Boxpass {

inline constexpr int hoechsterRadius = 127;

struct Feld {
    std::uint32_t* pixel = nullptr;   // its top left
    std::ptrdiff_t zeilenAbstand = 0; // in pixels
    int breite = 0, hoehe = 0;
};

// A radius of 0 skips that pass. kanaele: 4, or 1 when every pixel is white at some
// coverage (its low byte tells all). breit: the wider vectors may be used (tests compare
// both ways).
void blure(const Feld& feld, const std::array<int, 3>& radien, int kanaele, bool breit);

} // namespace Boxpass
