#include "Vokami/Malen/Haarlinie.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Haarlinie {
namespace {

constexpr int kappeAnfang = 1, kappeEnde = 2;

// Positions in 1/64 pixel, as the engine takes them (truncated toward zero).
int sechzigstel(double v) {
    return int(v * 64.);
}

// a/b in 16.16 fixed point.
int quotient(int a, int b) {
    return int((std::int64_t(a) * 65536) / b);
}

struct Strecke {
    int breite, hoehe;
    std::vector<Pixel>& aus;

    void pixel(int x, int y, int deckung) {
        if (x < 0 || y < 0 || x >= breite || y >= hoehe) return;
        aus.push_back({x, y, deckung});
    }

    // The engine cuts a piece at a pixel beyond the image first, which moves where its
    // stepping starts: the same cut gives the same pixels inside. Along one axis (a, with b
    // the other) to min … max; false where the piece lies wholly beyond.
    static bool schneideAchse(double& a1, double& b1, double& a2, double& b2, double min,
                              double max) {
        if (a1 < min) {
            if (a2 <= min) return false;
            b1 += (b2 - b1) / (a2 - a1) * (min - a1);
            a1 = min;
        } else if (a1 > max) {
            if (a2 >= max) return false;
            b1 += (b2 - b1) / (a2 - a1) * (max - a1);
            a1 = max;
        }
        if (a2 < min) {
            b2 += (b2 - b1) / (a2 - a1) * (min - a2);
            a2 = min;
        } else if (a2 > max) {
            b2 += (b2 - b1) / (a2 - a1) * (max - a2);
            a2 = max;
        }
        return true;
    }

    bool schneide(double& x1, double& y1, double& x2, double& y2) const {
        return schneideAchse(x1, y1, x2, y2, -1, breite + 1) &&
               schneideAchse(y1, x1, y2, x2, -1, hoehe + 1);
    }

    void ziehe(double rx1, double ry1, double rx2, double ry2, int kappen) {
        if (!schneide(rx1, ry1, rx2, ry2)) return;
        const int x1 = sechzigstel(rx1), y1 = sechzigstel(ry1);
        const int x2 = sechzigstel(rx2), y2 = sechzigstel(ry2);
        const bool steil = std::abs(x2 - x1) < std::abs(y2 - y1);
        // Along: the longer axis, stepped pixel by pixel; across: shared between two pixels.
        int a1 = steil ? y1 : x1, a2 = steil ? y2 : x2;
        int q1 = steil ? x1 : y1, q2 = steil ? x2 : y2;
        if (a1 == a2) return;
        const int schritt = quotient(q2 - q1, a2 - a1);
        if (a1 > a2) {
            std::swap(a1, a2);
            std::swap(q1, q2);
            kappen = ((kappen & kappeAnfang) << 1) | ((kappen & kappeEnde) >> 1);
        }
        // Across, in 16.16, half a pixel back so the fraction shares between pixel centres.
        int q = (q1 - 32) * 1024;
        q -= (((a1 & 63) - 32) * schritt) >> 6;
        if (kappen & kappeAnfang) {
            a1 -= 32;
            q -= schritt >> 1;
        }
        if (kappen & kappeEnde) a2 += 32;
        int a = a1 >> 6;
        const int ende = a2 >> 6;
        int anfangsAnteil = 64 - (a1 & 63), endAnteil = a2 & 63;
        if (a == ende) {
            anfangsAnteil = a2 - a1;
            endAnteil = 0;
        }
        const auto zwei = [&](int anteil) {
            const int hinten = std::uint8_t(q >> 8);
            const int quer = q >> 16;
            const int d0 = (255 - hinten) * anteil >> 6, d1 = hinten * anteil >> 6;
            if (steil) {
                pixel(quer, a, d0);
                pixel(quer + 1, a, d1);
            } else {
                pixel(a, quer, d0);
                pixel(a, quer + 1, d1);
            }
        };
        zwei(anfangsAnteil);
        q += schritt;
        for (++a; a < ende; ++a, q += schritt)
            zwei(64);
        if (endAnteil) zwei(endAnteil);
    }
};

} // namespace

void schreite(std::span<const QPointF> punkte, bool geschlossen, int breite, int hoehe,
              std::vector<Pixel>& pixel) {
    pixel.clear();
    if (punkte.size() < 2) return;
    Strecke s{breite, hoehe, pixel};
    const std::size_t n = punkte.size();
    // A line that ends where it began is closed too.
    const bool zu = geschlossen || punkte.front() == punkte.back();
    int kappen = zu ? 0 : kappeAnfang;
    for (std::size_t i = 1; i < n; ++i) {
        if (!zu && i + 1 == n) kappen |= kappeEnde;
        s.ziehe(punkte[i - 1].x(), punkte[i - 1].y(), punkte[i].x(), punkte[i].y(), kappen);
        kappen = 0;
    }
    if (geschlossen && punkte.front() != punkte.back())
        s.ziehe(punkte.back().x(), punkte.back().y(), punkte.front().x(), punkte.front().y(), 0);
}

} // namespace Haarlinie
