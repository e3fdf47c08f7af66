#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Anti-aliased coverage of a polyline of round-capped segments of one width, as bytes in a
// row-major buffer: each pixel keeps the highest coverage any segment gives it (so caps and
// joins come out round). Rows are walked only where a segment can reach, and the pixels of
// a row in groups of four.
namespace LinienDeckung {

// A segment in buffer pixels (pixel x covers [x, x + 1)).
struct Strecke {
    float ax, ay, bx, by;
};

// The buffer the coverage goes into. Rows are schritt bytes apart, a multiple of 16, and
// hold breite pixels plus room for a whole group beyond the last (schritt >= breite +
// reserve); the buffer ends 16 bytes after its last row. bloecke marks, woerter words per
// row, which blocks of 16 bytes a call touched (bit k of a row's word j: the block from byte
// 16 * (64 * j + k)); every call adds its own, the caller clears them.
struct Flaeche {
    std::uint8_t* deckung;
    int schritt, breite, hoehe;
    std::uint64_t* bloecke;
    int woerter;
};

// Bytes a block marks, and the words a row of blocks needs for a row of schritt bytes.
inline constexpr int blockBytes = 16;
inline constexpr int woerterFuer(int schritt) {
    return (schritt / blockBytes + 63) / 64;
}

// Bytes a row needs beyond breite.
inline constexpr int reserve = 4;

// Adds the segments' coverage for a line of half width radius (in pixels) to the buffer.
void decke(std::span<const Strecke> strecken, double radius, Flaeche& flaeche);

} // namespace LinienDeckung
