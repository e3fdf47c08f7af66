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

// The buffer the coverage goes into. Rows are schritt bytes apart and hold breite pixels
// plus room for a whole group beyond the last (schritt >= breite + reserve); the buffer
// ends 16 bytes after its last row. von and bis (hoehe entries each) say per row which
// bytes were touched: von[y] > bis[y] for an untouched row, widened by every call.
struct Flaeche {
    std::uint8_t* deckung;
    int schritt, breite, hoehe;
    int* von;
    int* bis;
};

// Bytes a row needs beyond breite.
inline constexpr int reserve = 4;

// Adds the segments' coverage for a line of half width radius (in pixels) to the buffer.
void decke(std::span<const Strecke> strecken, double radius, Flaeche& flaeche);

} // namespace LinienDeckung
