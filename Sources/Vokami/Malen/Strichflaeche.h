#pragma once

#include <QPointF>

#include <cstdint>
#include <span>
#include <vector>

// The area a round-capped, round-joined polyline of one width covers in each pixel, as runs
// of equal coverage. The outline is built as a stroker builds it (offset sides, arcs round
// the outer side of each join and the caps, the inner side pivoting through the joint) and
// filled by the nonzero rule with each pixel's exact signed area, as an area-sampling
// rasteriser fills it: where the outline overlaps itself it counts once, clamped.
class Strichflaeche {
public:
    // A run of pixels x … x + laenge − 1 in row y, each covered by deckung (0…1).
    struct Lauf {
        int y, x, laenge;
        float deckung;
    };

    // The line through punkte (device pixels) of half width radius, rows 0 … hoehe − 1.
    // False where it cannot give the raster engine's picture (a closed line, pieces shorter
    // than half the width between gentle bends, fewer than two distinct points, an area too
    // large): then nothing is covered.
    bool decke(std::span<const QPointF> punkte, double radius, bool geschlossen, int hoehe);

    // The area the closed polygons through punkte (device pixels) cover together, by the
    // nonzero rule, as the raster engine fills a path of straight lines; rows 0 … hoehe − 1.
    // Polygon k ends before enden[k]. False where the area is too large: then nothing is
    // covered.
    bool fuelle(std::span<const QPointF> punkte, std::span<const std::size_t> enden, int hoehe);

    const std::vector<Lauf>& laeufe() const { return laeufe_; }

    // The smallest box around the points (at least one).
    struct Huelle {
        double minX, maxX, minY, maxY;
    };
    static Huelle huelle(std::span<const QPointF> punkte);

private:
    // Sets up the cells of the box around the points, widened by rand. False where it holds
    // too many cells; nothing to fill (true, with no cells) where it lies above or below.
    bool bereite(std::span<const QPointF> punkte, double rand, int hoehe);
    void seite(std::span<const QPointF> p, bool geschlossen);
    void bogen(QPointF mitte, double von, double winkel);
    void kante(QPointF a, QPointF b);
    void zeilenStueck(int y, double xa, double xb, double dy);
    void zuPunkt(QPointF q);
    void sammle();

    double radius_ = 0;
    int x0_ = 0, y0_ = 0, breite_ = 0, hoehe_ = 0, woerter_ = 0;
    QPointF stift_;
    bool hatStift_ = false;
    std::vector<float> flaeche_, decke_; // per cell; zero between calls
    std::vector<std::uint64_t> belegt_;  // cells touched, a bit per cell, row by row
    std::vector<Lauf> laeufe_;
};
