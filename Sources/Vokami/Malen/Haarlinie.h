#pragma once

#include <QPointF>

#include <span>
#include <vector>

// The pixels the raster engine gives an anti-aliased polyline of a device pixel or less: it
// draws such lines with its own thin-line routine rather than by filling their outline.
// Each piece is stepped along its longer axis, one step a pixel, and shared between the two
// pixels across it by where the line passes between their centres; the pieces' ends get
// shares by how far into their pixel they reach; an open line's ends reach half a pixel
// further. Pixels of neighbouring pieces are not merged: each is blended on its own.
namespace Haarlinie {

struct Pixel {
    int x, y;
    int deckung; // 0…255
};

// The pixels of the line through punkte (device pixels) in the order the engine blends
// them, within a breite × hoehe image. geschlossen: back to the first point, with no ends.
void schreite(std::span<const QPointF> punkte, bool geschlossen, int breite, int hoehe,
              std::vector<Pixel>& pixel);

} // namespace Haarlinie
