#include "Vokami/Malen/Raster/Scheibe.h"

#include "Vokami/Malen/Raster/Pixelmathe.h"
#include "Vokami/Malen/Raster/Vektoreinheit.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace {

// Enough steps that neighbouring entries differ by at most one unit of a channel.
constexpr int verlaufStufen = 256;

// The share of a pixel a disc of radius r covers whose centre lies d from the pixel's
// centre, with the pixel taken as a disc of its own area: the same in every direction,
// unlike a straight edge through the pixel, whose error grows towards the diagonals and,
// for a dot of a pixel or less, in its total. Tabulated: the two discs' lens for small
// discs, and for larger ones the pixel disc's segment beyond the outline.
class Kreisdeckung {
public:
    static constexpr double kleinBis = 3; // pixels
    // Steps per pixel: the table is made on the first disc drawn, in a frame; between steps
    // the overlap is near enough straight.
    static constexpr double teilung = 16;

private:
    static constexpr double rho = 0.5641895835477563; // 1/sqrt(pi): one pixel's area
    static constexpr int rStufen = int(kleinBis * teilung) + 2;
    static constexpr int dStufen = int((kleinBis + rho) * teilung) + 2;
    static constexpr int sStufen = int(2 * rho * teilung) + 2;
    // A row's length in the table: whole fours, which the mixing below goes through.
    static constexpr std::size_t laenge = (dStufen + 3) / 4 * 4;

public:
    Kreisdeckung() {
        for (int i = 0; i < rStufen; ++i)
            for (int j = 0; j < dStufen; ++j)
                linsen_[std::size_t(i) * laenge + std::size_t(j)] =
                    float(linse(i / teilung, j / teilung));
        for (int k = 0; k < sStufen; ++k)
            segmente_[std::size_t(k)] = float(segment(k / teilung - rho));
    }

    // The coverage by the distance (pixels) of a pixel's centre from the centre of a disc
    // of one radius: one row of the table, for a small disc mixed from its two rows.
    struct Profil {
        // Left as it is until filled: set up for every dot drawn, where clearing it first
        // cost more than filling it.
        std::array<float, laenge> zeile;
        float versatz = 0; // added to the distance in table steps
        float grenze = 0;  // the last step that has a next one
    };

    void fuelle(Profil& p, double r) const {
        if (r >= kleinBis) {
            std::copy(segmente_.begin(), segmente_.end(), p.zeile.begin());
            p.versatz = float((rho - r) * teilung);
            p.grenze = float(sStufen - 1.001);
            return;
        }
        const double ri = std::clamp(r * teilung, 0.0, rStufen - 1.001);
        const int i = int(ri);
        const auto zwischen = float(ri - i);
        const float* oben = &linsen_[std::size_t(i) * laenge];
        const float* unten = oben + laenge;
        // Made for every small dot drawn: four at a time.
        using Vier = float __attribute__((vector_size(16)));
        for (std::size_t j = 0; j < laenge; j += 4) {
            Vier o, u;
            std::memcpy(&o, oben + j, sizeof o);
            std::memcpy(&u, unten + j, sizeof u);
            const Vier z = o + (u - o) * zwischen;
            std::memcpy(&p.zeile[j], &z, sizeof z);
        }
        p.versatz = 0;
        p.grenze = float(dStufen - 1.001);
    }

    // The table step of a distance.
    static float stufe(const Profil& p, float d) {
        return std::clamp(d * float(teilung) + p.versatz, 0.0f, p.grenze);
    }

    static float bei(const Profil& p, float d) {
        const float dj = stufe(p, d);
        const int j = int(dj);
        const float fj = dj - float(j);
        return p.zeile[std::size_t(j)] +
               (p.zeile[std::size_t(j) + 1] - p.zeile[std::size_t(j)]) * fj;
    }

private:
    static double flaeche() { return rho * rho * std::numbers::pi; }

    static double linse(double r, double d) {
        if (r <= 0 || d >= r + rho) return 0;
        if (d <= std::abs(r - rho)) return std::min(r, rho) * std::min(r, rho) / (rho * rho);
        const auto winkel = [](double x) { return std::acos(std::clamp(x, -1.0, 1.0)); };
        const double a = r * r * winkel((d * d + r * r - rho * rho) / (2 * d * r));
        const double b = rho * rho * winkel((d * d + rho * rho - r * r) / (2 * d * rho));
        const double c = 0.5 * std::sqrt(std::max(0.0, (-d + r + rho) * (d + r - rho) *
                                                           (d - r + rho) * (d + r + rho)));
        return std::clamp((a + b - c) / flaeche(), 0.0, 1.0);
    }

    // The share of the pixel disc on the inner side of a straight outline that passes s
    // from its centre (s > 0: the centre lies outside).
    static double segment(double s) {
        s = std::clamp(s, -rho, rho);
        const double jenseits = rho * rho * std::acos(s / rho) - s * std::sqrt(rho * rho - s * s);
        return std::clamp(jenseits / flaeche(), 0.0, 1.0);
    }

    std::array<float, std::size_t(rStufen) * laenge> linsen_{};
    std::array<float, std::size_t(sStufen)> segmente_{};
};

const Kreisdeckung& kreisdeckung() {
    static const Kreisdeckung tafel;
    return tafel;
}

} // namespace

Scheibe::Farben Scheibe::flach(const QColor& farbe) {
    return {qPremultiply(farbe.rgba())};
}

Scheibe::Farben Scheibe::radial(const QList<QColor>& farben) {
    if (farben.isEmpty()) return {0};
    if (farben.size() == 1) return flach(farben.front());
    // Interpolated premultiplied, as Qt's gradients are: a colour fades out towards a
    // clear one without turning grey.
    std::vector<std::array<double, 4>> stopps;
    for (const QColor& c : farben) {
        const double a = c.alphaF();
        stopps.push_back({c.redF() * a, c.greenF() * a, c.blueF() * a, a});
    }
    Farben tabelle(verlaufStufen);
    // Made afresh for a glow whose strength moves, every frame: no division per entry. A mix
    // of values within 0…1 stays within, up to a rounding the bounds below take off.
    const double abschnitte = double(stopps.size() - 1);
    const double schritt = abschnitte / (verlaufStufen - 1);
    for (int i = 0; i < verlaufStufen; ++i) {
        const double t = i * schritt;
        const std::size_t k = std::min(std::size_t(t), stopps.size() - 2);
        const double f = t - double(k);
        std::uint32_t kanal[4];
        for (std::size_t n = 0; n < 4; ++n)
            kanal[n] = std::uint32_t(
                std::max(0.0, stopps[k][n] + (stopps[k + 1][n] - stopps[k][n]) * f) * 255 + 0.5);
        const std::uint32_t a = std::min(kanal[3], 255u);
        tabelle[std::size_t(i)] = qRgba(int(std::min(kanal[0], a)), int(std::min(kanal[1], a)),
                                        int(std::min(kanal[2], a)), int(a));
    }
    return tabelle;
}

namespace {

// One disc as its pixels need it, set up once.
struct Zeichnung {
    const Scheibe::Farben& farben;
    bool plus;
    float stufen;                      // the last colour's index
    const Kreisdeckung::Profil* kreis; // round discs; ellipses go by the distance
    float innen2, aussen2;             // covered whole within, not at all beyond
    float fx, fy, frx;
};

// One row of it: the pixel centres' offsets in units of the radii.
struct Zeile {
    float m;  // the centre's column less half a pixel
    float v2; // the row's offset squared
    float vq; // the row's offset squared over the vertical radius squared, for ellipses
};

std::uint32_t farbeBei(const Zeichnung& z, float wurzel) {
    if (z.farben.size() == 1) return z.farben.front();
    const int i = int(wurzel * z.stufen + 0.5f);
    return z.farben[std::size_t(std::min(i, int(z.stufen)))];
}

// A pixel near the outline: its coverage from the table or the distance.
void randPixel(const Zeichnung& z, const Zeile& zeile, std::uint32_t& ziel, int x) {
    const float u = (float(x) - zeile.m) * z.fx;
    const float r2 = u * u + zeile.v2;
    if (r2 >= z.aussen2) return;
    const float wurzel = std::sqrt(r2);
    float deckung = 1;
    if (r2 > z.innen2) {
        if (z.kreis) {
            deckung = Kreisdeckung::bei(*z.kreis, wurzel * z.frx);
        } else {
            const float g = 2 * std::sqrt(u * u * z.fx * z.fx + zeile.vq);
            deckung = std::clamp(0.5f - (r2 - 1) / g, 0.0f, 1.0f);
        }
    }
    Pixelmathe::mische(ziel, farbeBei(z, wurzel), std::uint32_t(deckung * 255 + 0.5f), z.plus);
}

void innenPixel(const Zeichnung& z, const Zeile& zeile, std::uint32_t& ziel, int x) {
    const float u = (float(x) - zeile.m) * z.fx;
    Pixelmathe::mische(ziel, farbeBei(z, std::sqrt(u * u + zeile.v2)), 255, z.plus);
}

#if defined(__SSE2__)
// The same four pixels at a time, in the same order of operations: the same bytes.
__m128 spalten(const Zeile& zeile, int x, float fx) {
    const __m128 spalte = _mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
    return _mm_mul_ps(_mm_sub_ps(spalte, _mm_set1_ps(zeile.m)), _mm_set1_ps(fx));
}

__m128i farbenBei(const Zeichnung& z, __m128 wurzel) {
    if (z.farben.size() == 1) return _mm_set1_epi32(int(z.farben.front()));
    const __m128 stelle = _mm_add_ps(_mm_mul_ps(wurzel, _mm_set1_ps(z.stufen)), _mm_set1_ps(0.5f));
    alignas(16) std::int32_t i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), _mm_cvttps_epi32(stelle));
    const int letzte = int(z.stufen);
    const auto f = [&](int k) { return int(z.farben[std::size_t(std::min(i[k], letzte))]); };
    return _mm_setr_epi32(f(0), f(1), f(2), f(3));
}

void randVier(const Zeichnung& z, const Zeile& zeile, std::uint32_t* ziel, int x) {
    const __m128 u = spalten(zeile, x, z.fx);
    const __m128 r2 = _mm_add_ps(_mm_mul_ps(u, u), _mm_set1_ps(zeile.v2));
    const __m128 wurzel = _mm_sqrt_ps(r2);
    const __m128 eins = _mm_set1_ps(1.0f), null = _mm_setzero_ps();
    __m128 deckung;
    if (z.kreis) {
        const Kreisdeckung::Profil& p = *z.kreis;
        __m128 dj = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(wurzel, _mm_set1_ps(z.frx)),
                                          _mm_set1_ps(float(Kreisdeckung::teilung))),
                               _mm_set1_ps(p.versatz));
        dj = _mm_min_ps(_mm_max_ps(dj, null), _mm_set1_ps(p.grenze));
        const __m128i j = _mm_cvttps_epi32(dj);
        const __m128 fj = _mm_sub_ps(dj, _mm_cvtepi32_ps(j));
        alignas(16) std::int32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), j);
        const auto wert = [&](int n, int plus) { return p.zeile[std::size_t(k[n] + plus)]; };
        const __m128 a = _mm_setr_ps(wert(0, 0), wert(1, 0), wert(2, 0), wert(3, 0));
        const __m128 b = _mm_setr_ps(wert(0, 1), wert(1, 1), wert(2, 1), wert(3, 1));
        deckung = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), fj));
    } else {
        const __m128 fx = _mm_set1_ps(z.fx);
        const __m128 q =
            _mm_add_ps(_mm_mul_ps(_mm_mul_ps(_mm_mul_ps(u, u), fx), fx), _mm_set1_ps(zeile.vq));
        const __m128 g = _mm_mul_ps(_mm_set1_ps(2.0f), _mm_sqrt_ps(q));
        deckung = _mm_sub_ps(_mm_set1_ps(0.5f), _mm_div_ps(_mm_sub_ps(r2, eins), g));
        deckung = _mm_min_ps(_mm_max_ps(deckung, null), eins);
    }
    // Whole within the inner ring, none beyond the outer.
    const __m128 rand = _mm_cmpgt_ps(r2, _mm_set1_ps(z.innen2));
    deckung = _mm_or_ps(_mm_and_ps(rand, deckung), _mm_andnot_ps(rand, eins));
    deckung = _mm_and_ps(_mm_cmplt_ps(r2, _mm_set1_ps(z.aussen2)), deckung);
    const __m128i c =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(deckung, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    auto* p = reinterpret_cast<__m128i*>(ziel + x);
    _mm_storeu_si128(p,
                     Pixelmathe::Vier::mische(_mm_loadu_si128(p), farbenBei(z, wurzel), c, z.plus));
}

void innenVier(const Zeichnung& z, const Zeile& zeile, std::uint32_t* ziel, int x) {
    __m128i farben;
    if (z.farben.size() == 1) {
        farben = _mm_set1_epi32(int(z.farben.front()));
    } else {
        const __m128 u = spalten(zeile, x, z.fx);
        farben = farbenBei(z, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u, u), _mm_set1_ps(zeile.v2))));
    }
    auto* p = reinterpret_cast<__m128i*>(ziel + x);
    _mm_storeu_si128(p, Pixelmathe::Vier::voll(_mm_loadu_si128(p), farben, z.plus));
}
#endif

// Pixels [von, bis) of a row, four at a time where the vector unit has them.
template <typename Einzeln, typename Vierer>
void strecke(int von, int bis, Einzeln einzeln, [[maybe_unused]] Vierer vierer) {
    int x = von;
#if defined(__SSE2__)
    for (; x + 4 <= bis; x += 4)
        vierer(x);
#endif
    for (; x < bis; ++x)
        einzeln(x);
}

} // namespace

// A round disc takes its coverage from the tabulated overlap; an ellipse's outline has a
// gentle curvature at the sizes drawn, so its distance stands in for the covered area
// (within a tenth of a pixel's share).
void Scheibe::ellipse(QImage& bild, QPointF mitte, double rx, double ry, const Farben& farben,
                      bool plus, double deckkraft) {
    if (!(rx > 0) || !(ry > 0) || farben.empty() || bild.isNull() || !(deckkraft > 0)) return;
    // The opacity goes into the colours, as Qt's fills take a painter's: under plus that
    // differs from less coverage where a channel runs full.
    if (deckkraft < 1) {
        const auto o = std::uint32_t(std::lround(deckkraft * 255));
        Farben gedeckt = farben;
        for (QRgb& c : gedeckt)
            c = Pixelmathe::byteMal(c, o);
        ellipse(bild, mitte, rx, ry, gedeckt, plus);
        return;
    }
    const int x0 = std::max(0, int(std::floor(mitte.x() - rx - 1)));
    const int x1 = std::min(bild.width() - 1, int(std::ceil(mitte.x() + rx + 1)));
    const int y0 = std::max(0, int(std::floor(mitte.y() - ry - 1)));
    const int y1 = std::min(bild.height() - 1, int(std::ceil(mitte.y() + ry + 1)));
    if (x0 > x1 || y0 > y1) return;
    const double kx = 1 / rx, ky = 1 / ry;
    const qsizetype schritt = bild.bytesPerLine();
    std::uint8_t* bits = bild.bits();
    // Pixels a pixel and a half inside the outline are covered whole, as far outside not
    // at all: only the ring between needs its distance.
    const double innen = std::max(0.0, 1 - 1.5 / std::min(rx, ry));
    const double aussen = 1 + 1.5 / std::min(rx, ry);
    Kreisdeckung::Profil profil;
    const bool rund = rx == ry;
    if (rund) kreisdeckung().fuelle(profil, rx);
    const Zeichnung z{farben,
                      plus,
                      float(farben.size() - 1),
                      rund ? &profil : nullptr,
                      float(innen * innen),
                      float(aussen * aussen),
                      float(kx),
                      float(ky),
                      float(rx)};
    Vektoreinheit::raeume();
    for (int y = y0; y <= y1; ++y) {
        auto* reihe = reinterpret_cast<std::uint32_t*>(bits + schritt * y);
        const double v = (y + 0.5 - mitte.y()) * ky;
        const double rest = aussen * aussen - v * v;
        if (rest <= 0) continue;
        // Only the columns within the outer ring's reach in this row; of them, those well
        // inside the outline are covered whole.
        const double halb = std::sqrt(rest) * rx;
        const int xa = std::max(x0, int(std::floor(mitte.x() - halb - 0.5)));
        const int xb = std::min(x1, int(std::ceil(mitte.x() + halb - 0.5)));
        int ia = xb + 1, ib = xb;
        if (innen * innen - v * v > 0) {
            const double drin = std::sqrt(innen * innen - v * v) * rx;
            ia = std::max(xa, int(std::ceil(mitte.x() - drin - 0.5)));
            ib = std::min(xb, int(std::floor(mitte.x() + drin - 0.5)));
            if (ia > ib) ia = xb + 1, ib = xb;
        }
        const auto fv = float(v);
        const Zeile zeile{float(mitte.x() - 0.5), fv * fv, fv * fv * z.fy * z.fy};
        // The ring's stretches in whole fours, reaching into the inside where that saves a
        // pixel at a time: inside, the ring's reckoning covers whole too.
        const auto viertel = [](int n) { return (n + 3) / 4 * 4; };
        const int links = std::min(xb + 1, xa + viertel(ia - xa));
        const int rechts = std::max(links, xb + 1 - viertel(xb - ib));
        strecke(
            xa, links, [&](int x) { randPixel(z, zeile, reihe[x], x); },
            [&](int x) { randVier(z, zeile, reihe, x); });
        strecke(
            links, rechts, [&](int x) { innenPixel(z, zeile, reihe[x], x); },
            [&](int x) { innenVier(z, zeile, reihe, x); });
        strecke(
            rechts, xb + 1, [&](int x) { randPixel(z, zeile, reihe[x], x); },
            [&](int x) { randVier(z, zeile, reihe, x); });
    }
}

bool Scheibe::kannDirekt(const QPainter& p) {
    const QPaintDevice* geraet = p.device();
    if (!p.isActive() || !geraet || geraet->devType() != QInternal::Image) return false;
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) return false;
    // A shared image would be copied on writing, and the painter paint on in the old one.
    const auto* bild = static_cast<const QImage*>(geraet);
    if (bild->format() != QImage::Format_ARGB32_Premultiplied || !bild->isDetached()) return false;
    const auto modus = p.compositionMode();
    return !p.hasClipping() && p.deviceTransform().type() <= QTransform::TxScale &&
           (modus == QPainter::CompositionMode_SourceOver ||
            modus == QPainter::CompositionMode_Plus);
}

bool Scheibe::direkt(QPainter& p, QPointF mitte, double r, const Farben& farben) {
    if (!kannDirekt(p)) return false;
    auto& bild = *static_cast<QImage*>(p.device());
    const QTransform t = p.deviceTransform();
    ellipse(bild, t.map(mitte), r * std::abs(t.m11()), r * std::abs(t.m22()), farben,
            p.compositionMode() == QPainter::CompositionMode_Plus, p.opacity());
    return true;
}
