// The line coverage against a plain per-pixel evaluation of every segment over the whole
// buffer: the rows and runs it skips must hold nothing.
#include "Vokami/Malen/Raster/LinienDeckung.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Draws random and fixed segments with LinienDeckung::decke and compares the resulting bytes,
// without tolerance, to a slow reference that skips nothing. Puffer owns the coverage bytes and
// the block bits that decke fills through the view from flaeche(); vonHand works out the same
// segments into a plain array with no padding. The test then reads both back byte by byte and also
// requires a set block bit wherever a byte is not zero. Each round needs a fresh, zeroed Puffer.
struct Puffer {
    int breite, hoehe, schritt, woerter;
    std::vector<std::uint8_t> deckung;
    std::vector<std::uint64_t> bloecke;

    // The sizes build on each other in the order the members are declared: schritt gives woerter,
    // and both size the vectors, so that order must stay.
    Puffer(int b, int h)
        : breite(b)
        , hoehe(h)
        , schritt(LinienDeckung::schrittFuer(b))
        , woerter(LinienDeckung::woerterFuer(schritt))
        , deckung(std::size_t(schritt) * std::size_t(h) + 16, 0)
        , bloecke(std::size_t(woerter) * std::size_t(h), 0) {}

    // The view holds raw pointers into the two vectors, so this Puffer has to outlive it and the
    // vectors must not be resized meanwhile.
    LinienDeckung::Flaeche flaeche() {
        return {deckung.data(), schritt, breite, hoehe, bloecke.data(), woerter};
    }
    // One bit stands for blockBytes pixels of a row. With blocks of 16, x = 1040 is block 65,
    // which is bit 1 of the row's second word.
    bool markiert(int x, int y) const {
        const int b = x / LinienDeckung::blockBytes;
        return (bloecke[std::size_t(y) * std::size_t(woerter) + std::size_t(b / 64)] >> (b % 64)) &
               1;
    }
    std::uint8_t bei(int x, int y) const {
        return deckung[std::size_t(y) * std::size_t(schritt) + std::size_t(x)];
    }
};

// Every pixel, every segment: the highest coverage, step for step as one pixel is done.
std::vector<std::uint8_t> vonHand(const std::vector<LinienDeckung::Strecke>& strecken, double r,
                                  int breite, int hoehe) {
    std::vector<std::uint8_t> aus(std::size_t(breite) * std::size_t(hoehe), 0);
    // Coverage falls from full to none between r - 0.5 and r + 0.5 from the segment. A line
    // thinner than a pixel is capped at its width: r = 0.3 gives at most 0.6, stored as 153.
    const float aussen = float(r) + 0.5f, spitze = float(std::min(1.0, 2 * r));
    for (const auto& s : strecken) {
        const float dx = s.bx - s.ax, dy = s.by - s.ay;
        const float l2 = dx * dx + dy * dy;
        // A segment of no length gets 0 here instead of a division by zero, so t stays 0 and the
        // distance is taken to its one point.
        const float kehr = l2 > 0 ? 1.0f / l2 : 0.0f;
        for (int y = 0; y < hoehe; ++y) {
            const float qy = float(y) + 0.5f - s.ay;
            const float quer = qy * dy;
            for (int x = 0; x < breite; ++x) {
                const float px = float(x) + 0.5f - s.ax;
                const float pdx = px * dx;
                // Clamping t to the segment's ends makes the caps round.
                const float t = std::clamp((pdx + quer) * kehr, 0.0f, 1.0f);
                const float tdx = t * dx, tdy = t * dy;
                const float ex = px - tdx, ey = qy - tdy;
                const float ex2 = ex * ex, ey2 = ey * ey;
                const float c =
                    std::min(std::clamp(aussen - std::sqrt(ex2 + ey2), 0.0f, 1.0f), spitze);
                const float skaliert = c * 255.0f;
                auto& ziel = aus[std::size_t(y) * std::size_t(breite) + std::size_t(x)];
                // Overlapping segments keep the higher value and never add up. As c is at most 1,
                // the rounded value fits a byte.
                ziel = std::max(ziel, std::uint8_t(int(skaliert + 0.5f)));
            }
        }
    }
    return aus;
}

} // namespace

TEST(LinienDeckung, GleichDerRechnungFuerJedesPixel) {
    std::mt19937 zufall(7);
    // Positions run past the 61 × 53 buffer on every side, so segments are also cut at its edges.
    std::uniform_real_distribution<float> ort(-6, 70), schritt(-4, 4);
    struct Fall {
        const char* name;
        double radius;
        bool dicht;   // a dense polyline of short steps, else long random segments
        int breite;   // beyond 1024 pixels a row needs a second word of blocks
        float rechts; // how far right the drawing lies
    };
    for (const Fall& fall :
         {Fall{"dünn dicht", 0.45, true, 61, 0}, Fall{"mittel dicht", 0.9, true, 61, 0},
          Fall{"breit dicht", 2.6, true, 61, 0}, Fall{"dünn lang", 0.3, false, 61, 0},
          Fall{"breit lang", 3.1, false, 61, 0}, Fall{"breit über 1024", 2.6, true, 1100, 1000},
          Fall{"lang über 1024", 3.1, false, 1100, 1000}}) {
        // All rounds and cases draw from one generator, so inserting a case changes the segments
        // of those after it.
        for (int runde = 0; runde < 6; ++runde) {
            std::vector<LinienDeckung::Strecke> strecken;
            float x = ort(zufall), y = ort(zufall);
            for (int i = 0; i < 40; ++i) {
                const float nx = fall.dicht ? x + schritt(zufall) : ort(zufall);
                const float ny = fall.dicht ? y + schritt(zufall) : ort(zufall);
                strecken.push_back({x, y, nx, ny});
                x = nx, y = ny;
            }
            strecken.push_back({x, y, x, y});           // a point: a round dot
            strecken.push_back({10, 20.5f, 50, 20.5f}); // flat
            strecken.push_back({30.5f, 0, 30.5f, 60});  // upright
            // Shifted only now, so the fixed segments move too: with 1000 the flat one spans 1010
            // to 1050 and crosses pixel 1024.
            for (auto& s : strecken)
                s.ax += fall.rechts, s.bx += fall.rechts;
            const int breite = fall.breite, hoehe = 53;
            const auto erwartet = vonHand(strecken, fall.radius, breite, hoehe);
            Puffer p(breite, hoehe);
            auto f = p.flaeche();
            LinienDeckung::decke(strecken, fall.radius, f);
            int falsch = 0;
            for (int yy = 0; yy < hoehe; ++yy)
                for (int xx = 0; xx < p.schritt; ++xx) {
                    // Testing xx against breite first also keeps the index into erwartet, which
                    // has no padding, within its row.
                    const int ist = p.bei(xx, yy);
                    // The bytes beyond the row's pixels are room for a group, nothing more.
                    if (xx < breite && ist != erwartet[std::size_t(yy * breite + xx)] &&
                        falsch++ < 3) {
                        ADD_FAILURE() << fall.name << " runde " << runde << " (" << xx << "," << yy
                                      << "): " << ist << " statt "
                                      << int(erwartet[std::size_t(yy * breite + xx)]);
                    }
                    // Touched bytes lie in a marked block.
                    if (ist && !p.markiert(xx, yy) && falsch++ < 3)
                        ADD_FAILURE() << fall.name << " runde " << runde << " (" << xx << "," << yy
                                      << ") nicht markiert";
                }
            EXPECT_EQ(falsch, 0) << fall.name << " runde " << runde;
        }
    }
}
