#pragma once

#include <bit>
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

// The buffer the coverage goes into. Rows are schrittFuer(breite) bytes apart: breite
// pixels, room for a whole group beyond the last and whole blocks; the buffer ends 16
// bytes after its last row. bloecke marks, woerter words per
// row, which blocks of 16 bytes a call touched (bit k of a row's word j: the block from byte
// 16 * (64 * j + k)); every call adds its own, the caller clears them.
struct Flaeche {
    std::uint8_t* deckung;
    int schritt, breite, hoehe;
    std::uint64_t* bloecke;
    int woerter;
};

// Bytes a row needs beyond breite.
inline constexpr int reserve = 4;

// Bytes a block marks; the row stride for a row of breite pixels, and the words of marks
// such a row needs.
inline constexpr int blockBytes = 16;
inline constexpr int schrittFuer(int breite) {
    return (breite + reserve + blockBytes - 1) / blockBytes * blockBytes;
}
inline constexpr int woerterFuer(int schritt) {
    return (schritt / blockBytes + 63) / 64;
}

// Calls f with the first byte of every block marked in word j of a row's marks.
template <class F> void jederBlock(std::uint64_t wort, int j, F&& f) {
    for (; wort; wort &= wort - 1)
        f((64 * j + std::countr_zero(wort)) * blockBytes);
}

// Adds the segments' coverage for a line of half width radius (in pixels) to the buffer.
void decke(std::span<const Strecke> strecken, double radius, Flaeche& flaeche);

} // namespace LinienDeckung
