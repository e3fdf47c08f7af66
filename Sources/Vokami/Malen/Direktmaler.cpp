#include "Vokami/Malen/Direktmaler.h"

#include "Vokami/Malen/Haarlinie.h"
#include "Vokami/Malen/LinienDeckung.h"
#include "Vokami/Malen/Pixelmathe.h"
#include "Vokami/Malen/Strichflaeche.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Pixelmathe::mische;

#if defined(__SSE2__)
// Four premultiplied colours, fully covering, onto four pixels: mische(…, 255, …) each.
inline __m128i mische4(__m128i ziel, __m128i farbe, bool plus) {
    if (plus) return _mm_adds_epu8(ziel, farbe);
    // ziel·(255 − alpha)/255 per channel, rounded as byteMal rounds.
    __m128i rest = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(farbe, 24));
    rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
    const __m128i null = _mm_setzero_si128();
    const auto mal = [](__m128i x, __m128i a) {
        __m128i t = _mm_mullo_epi16(x, a);
        t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80));
        return _mm_srli_epi16(t, 8);
    };
    const __m128i tief = mal(_mm_unpacklo_epi8(ziel, null), _mm_unpacklo_epi32(rest, rest));
    const __m128i hoch = mal(_mm_unpackhi_epi8(ziel, null), _mm_unpackhi_epi32(rest, rest));
    return _mm_add_epi8(farbe, _mm_packus_epi16(tief, hoch));
}
#endif

// One premultiplied colour, fully covering, onto a run of pixels.
inline void mischeLauf(std::uint32_t* ziel, int n, std::uint32_t farbe, bool plus) {
    if (!farbe || n <= 0) return;
    if (!plus && farbe >> 24 == 255) {
        std::fill(ziel, ziel + n, farbe);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi32(int(farbe));
    for (; i + 4 <= n; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(ziel + i);
        _mm_storeu_si128(p, mische4(_mm_loadu_si128(p), f, plus));
    }
#endif
    for (; i < n; ++i)
        mische(ziel[i], farbe, 255, plus);
}

inline std::uint32_t deckung(double c) {
    return std::uint32_t(std::clamp(c, 0.0, 1.0) * 255 + 0.5);
}

// The share of a unit pixel (centred on the origin) on the inner side of a straight edge
// at distance d from its centre, for an edge normal (a, b) with a >= b >= 0, a² + b² = 1:
// the exact area, as an area-sampling rasteriser gives it.
inline double kante(double d, double a, double b) {
    const double u = d + (a + b) / 2;
    if (u <= 0) return 0;
    if (u >= a + b) return 1;
    if (u < b) return u * u / (2 * a * b);
    if (u <= a) return (u - b / 2) / a;
    const double v = a + b - u;
    return 1 - v * v / (2 * a * b);
}

// The share of a pixel in a band of half-width r at signed distance s from its centre line.
inline double band(double s, double r, double nx, double ny) {
    double a = std::abs(nx), b = std::abs(ny);
    if (a < b) std::swap(a, b);
    return kante(r - s, a, b) - kante(-r - s, a, b);
}

// asin to a few billionths, several times faster than the library's.
inline double arcsin(double x) {
    const auto reihe = [](double z) {
        return (((4.2163199048e-2 * z + 2.4181311049e-2) * z + 4.5470025998e-2) * z +
                7.4953002686e-2) *
                   z +
               1.6666752422e-1;
    };
    const double a = std::abs(x);
    double v;
    if (a > 0.5) {
        const double z = 0.5 * (1 - a), s = std::sqrt(z);
        v = std::numbers::pi / 2 - 2 * (s + s * z * reihe(z));
    } else {
        v = a + a * a * a * reihe(a * a);
    }
    return x < 0 ? -v : v;
}

// The area of a disc of radius r about the origin that lies in the row y0 <= y <= y1 and
// left of x = X, up to a constant of the row: a pixel's share is the difference at its two
// edges. Closed form, so exact, with at most a square root and an arcsine per edge.
class ScheibenZeile {
public:
    ScheibenZeile(double r, double y0, double y1)
        : r_(r)
        , rr_(r * r)
        , unten_(r, y0)
        , oben_(r, y1)
        , mitte_(std::min(unten_.w, oben_.w)) {}

    double links(double X) const {
        const double gX = std::abs(X) >= mitte_ ? g(X) : 0;
        return oben_.m(X, gX) - unten_.m(X, gX);
    }

private:
    // ½·(x·√(r²−x²) + r²·asin(x/r)): the area under the upper half circle from 0 to x.
    double g(double x) const {
        const double q = rr_ - x * x;
        if (q <= 0) return x < 0 ? -rr_ * std::numbers::pi / 4 : rr_ * std::numbers::pi / 4;
        return 0.5 * (x * std::sqrt(q) + rr_ * arcsin(x / r_));
    }

    // ∫ min(|Y|, √(r²−x²)) dx up to X, signed as Y: the part of each column below Y.
    struct Grenze {
        Grenze(double r, double Y)
            : vorzeichen(Y < 0 ? -1 : 1)
            , a(std::abs(Y)) {
            if (a >= r) return; // the whole column
            w = std::sqrt(r * r - a * a);
            gw = 0.5 * (w * a + r * r * (std::numbers::pi / 2 - arcsin(a / r)));
        }
        // Left of −w the column is lower than |Y|, between ±w it is cut at |Y|.
        double m(double X, double gX) const {
            const double v = X <= -w ? gX : X < w ? a * (X + w) - gw : gX + 2 * (a * w - gw);
            return vorzeichen * v;
        }
        double vorzeichen, a;
        double w = 0, gw = 0; // the whole column is below |Y| where a >= r
    };

    double r_, rr_;
    Grenze unten_, oben_;
    double mitte_; // within ±mitte_ both cuts are straight
};

// The same, taking the disc's rim as straight across the pixel: off by a few hundredths at
// most on a small disc's rim, plenty for faint colours and for layers that get blurred.
double scheibenAnteilGrob(double x, double y, double cx, double cy, double r) {
    const double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
    const double d2 = ex * ex + ey * ey;
    if (d2 >= (r + 0.75) * (r + 0.75)) return 0;
    if (r > 0.75 && d2 <= (r - 0.75) * (r - 0.75)) return 1;
    const double d = std::sqrt(d2);
    if (d < 1e-9) return std::min(1.0, 4 * r * r);
    double a = std::abs(ex) / d, b = std::abs(ey) / d;
    if (a < b) std::swap(a, b);
    return kante(r - d, a, b);
}

#if defined(__SSE2__)
// scheibenAnteilGrob for the pixels x…x+3 of row y, as coverages 0…255; only for discs of
// a radius of at least a pixel, whose centre pixel is covered whole either way.
inline __m128i scheibenDeckungGrob4(int x, int y, double cx, double cy, double r) {
    const __m128 ex = _mm_add_ps(_mm_set1_ps(float(x + 0.5 - cx)), _mm_setr_ps(0, 1, 2, 3));
    const __m128 ey = _mm_set1_ps(float(y + 0.5 - cy));
    const __m128 d = _mm_max_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey))),
                                _mm_set1_ps(1e-6f));
    const __m128 betrag = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 px = _mm_div_ps(_mm_and_ps(ex, betrag), d);
    const __m128 py = _mm_div_ps(_mm_and_ps(ey, betrag), d);
    const __m128 a = _mm_max_ps(px, py), b = _mm_min_ps(px, py);
    const __m128 ab = _mm_add_ps(a, b), halb = _mm_set1_ps(0.5f), eins = _mm_set1_ps(1);
    // kante(r − d, a, b), each of its pieces, then the one that applies.
    const __m128 u = _mm_add_ps(_mm_sub_ps(_mm_set1_ps(float(r)), d), _mm_mul_ps(ab, halb));
    const __m128 zweiAB = _mm_mul_ps(_mm_add_ps(a, a), b);
    const __m128 v = _mm_sub_ps(ab, u);
    const __m128 ecke = _mm_div_ps(_mm_mul_ps(u, u), zweiAB);
    const __m128 mitte = _mm_div_ps(_mm_sub_ps(u, _mm_mul_ps(b, halb)), a);
    const __m128 gegenecke = _mm_sub_ps(eins, _mm_div_ps(_mm_mul_ps(v, v), zweiAB));
    const auto waehle = [](__m128 maske, __m128 ja, __m128 nein) {
        return _mm_or_ps(_mm_and_ps(maske, ja), _mm_andnot_ps(maske, nein));
    };
    __m128 c = waehle(_mm_cmple_ps(u, a), mitte, gegenecke);
    c = waehle(_mm_cmplt_ps(u, b), ecke, c);
    c = waehle(_mm_cmpge_ps(u, ab), eins, c);
    c = _mm_and_ps(_mm_cmpgt_ps(u, _mm_setzero_ps()), c);
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255)), halb));
}
#endif

// Chords for a cubic curve as the raster engine makes them before filling: halves until
// the control points lie within schwelle of the chord (relative to its length), at most
// nine times deep; each piece's end point goes to punkt.
template <typename Punkt>
void ebneKurve(std::array<QPointF, 4> kurve, double schwelle, Punkt&& punkt) {
    std::array<std::array<QPointF, 4>, 10> stapel;
    std::array<int, 10> tiefe;
    stapel[0] = kurve;
    tiefe[0] = 9;
    int oben = 0;
    while (oben >= 0) {
        auto& b = stapel[std::size_t(oben)];
        const double dx = b[3].x() - b[0].x(), dy = b[3].y() - b[0].y();
        double l = std::abs(dx) + std::abs(dy), d;
        if (l > 1) {
            d = std::abs(dx * (b[0].y() - b[1].y()) - dy * (b[0].x() - b[1].x())) +
                std::abs(dx * (b[0].y() - b[2].y()) - dy * (b[0].x() - b[2].x()));
        } else {
            d = std::abs(b[0].x() - b[1].x()) + std::abs(b[0].y() - b[1].y()) +
                std::abs(b[0].x() - b[2].x()) + std::abs(b[0].y() - b[2].y());
            l = 1;
        }
        if (d < schwelle * l || tiefe[std::size_t(oben)] == 0) {
            punkt(b[3]);
            --oben;
            continue;
        }
        // The first half goes on top, the second stays below it.
        const QPointF ab = (b[0] + b[1]) / 2, bc = (b[1] + b[2]) / 2, cd = (b[2] + b[3]) / 2;
        const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, m = (abc + bcd) / 2;
        auto& vorn = stapel[std::size_t(oben) + 1];
        vorn = {b[0], ab, abc, m};
        b = {m, bcd, cd, b[3]};
        tiefe[std::size_t(oben) + 1] = --tiefe[std::size_t(oben)];
        ++oben;
    }
}

inline std::uint32_t vormultipliziert(const QColor& c) {
    return qPremultiply(c.rgba());
}

// A gradient's premultiplied colours, read as the raster engine reads its gradient table:
// positions rounded to 1024 steps, stops interpolated premultiplied, the ends padded.
class Farbtafel {
public:
    explicit Farbtafel(const QGradientStops& stopps) {
        for (const auto& [ort, c] : stopps) {
            const QRgb v = vormultipliziert(c);
            st_.push_back(
                {ort, double(qRed(v)), double(qGreen(v)), double(qBlue(v)), double(qAlpha(v))});
        }
    }

    std::uint32_t bei(double t) const { return eintrag(int(std::clamp(t, 0.0, 1.0) * 1023 + 0.5)); }

    // The whole table, for fills that read it at every pixel.
    std::vector<std::uint32_t> tafel() const {
        std::vector<std::uint32_t> t(1024);
        if (st_.empty()) return t;
        // Stop by stop, so each entry is one interpolation.
        std::size_t s = 0;
        for (int i = 0; i < 1024;) {
            const double ort = i / 1023.0;
            while (s < st_.size() && st_[s].ort < ort)
                ++s;
            if (s == 0 || s == st_.size()) {
                t[std::size_t(i++)] = packe(s == 0 ? st_.front() : st_.back());
                continue;
            }
            const Stopp& u = st_[s - 1];
            const Stopp& v = st_[s];
            const double schritt = v.ort > u.ort ? 1 / (v.ort - u.ort) : 0;
#if defined(__SSE2__)
            // All four channels in one go: the table is built at every fill.
            const __m128 a = _mm_setr_ps(float(u.b), float(u.g), float(u.r), float(u.a));
            const __m128 d =
                _mm_sub_ps(_mm_setr_ps(float(v.b), float(v.g), float(v.r), float(v.a)), a);
            const __m128 halb = _mm_set1_ps(0.5f), voll = _mm_set1_ps(255);
#endif
            for (; i < 1024 && i / 1023.0 <= v.ort; ++i) {
                const double f = schritt > 0 ? (i / 1023.0 - u.ort) * schritt : 1.0;
#if defined(__SSE2__)
                __m128 c = _mm_add_ps(_mm_add_ps(a, _mm_mul_ps(d, _mm_set1_ps(float(f)))), halb);
                c = _mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), voll);
                const __m128i k = _mm_packs_epi32(_mm_cvttps_epi32(c), _mm_setzero_si128());
                t[std::size_t(i)] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(k, k)));
#else
                t[std::size_t(i)] = packe({0, u.r + (v.r - u.r) * f, u.g + (v.g - u.g) * f,
                                           u.b + (v.b - u.b) * f, u.a + (v.a - u.a) * f});
#endif
            }
        }
        return t;
    }

private:
    std::uint32_t eintrag(int i) const {
        if (st_.empty()) return 0;
        const double t = i / 1023.0;
        Stopp c = st_.back();
        if (t <= st_.front().ort) {
            c = st_.front();
        } else {
            for (std::size_t i = 1; i < st_.size(); ++i) {
                if (t <= st_[i].ort) {
                    const Stopp& u = st_[i - 1];
                    const Stopp& v = st_[i];
                    const double f = v.ort > u.ort ? (t - u.ort) / (v.ort - u.ort) : 1.0;
                    c = {t, u.r + (v.r - u.r) * f, u.g + (v.g - u.g) * f, u.b + (v.b - u.b) * f,
                         u.a + (v.a - u.a) * f};
                    break;
                }
            }
        }
        return packe(c);
    }

    struct Stopp {
        double ort, r, g, b, a; // premultiplied, 0…255
    };

    static std::uint32_t packe(const Stopp& c) {
        const auto k = [](double v) { return std::uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
        return k(c.a) << 24 | k(c.r) << 16 | k(c.g) << 8 | k(c.b);
    }
    std::vector<Stopp> st_;
};

// Calls zeile(pixels, y, ey, x0, x1) for every row of the image a disc of radius r about
// (cx, cy) can reach: ey is the row centre's offset from cy, x0…x1 the pixels whose
// centres lie within reach of the rim.
template <class Zeile>
void kreisZeilen(QImage& bild, double cx, double cy, double r, Zeile&& zeile) {
    const int xa = std::max(0, int(std::floor(cx - r))),
              xb = std::min(bild.width() - 1, int(std::ceil(cx + r)));
    const int ya = std::max(0, int(std::floor(cy - r))),
              yb = std::min(bild.height() - 1, int(std::ceil(cy + r)));
    uchar* bits = bild.bits();
    const qsizetype schritt = bild.bytesPerLine();
    const double aussen = r + 0.75;
    for (int y = ya; y <= yb; ++y) {
        const double ey = y + 0.5 - cy;
        const double qa = aussen * aussen - ey * ey;
        if (qa <= 0) continue;
        const double wa = std::sqrt(qa);
        const int x0 = std::max(xa, int(std::floor(cx - wa))),
                  x1 = std::min(xb, int(std::ceil(cx + wa)));
        zeile(reinterpret_cast<std::uint32_t*>(bits + schritt * y), y, ey, x0, x1);
    }
}

} // namespace

QImage* Direktmaler::zielbild(const QPainter& p) {
    QPaintDevice* geraet = p.device();
    if (!geraet || geraet->devType() != QInternal::Image || !p.paintEngine() ||
        p.paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    auto* bild = static_cast<QImage*>(geraet);
    if (bild->format() != QImage::Format_ARGB32_Premultiplied || !bild->isDetached() ||
        bild->devicePixelRatio() != 1.0 || p.hasClipping())
        return nullptr;
    const auto modus = p.compositionMode();
    if (modus != QPainter::CompositionMode_SourceOver && modus != QPainter::CompositionMode_Plus)
        return nullptr;
    if (p.deviceTransform().type() > QTransform::TxScale) return nullptr;
    return bild;
}

Direktmaler::Direktmaler(QPainter& p) {
    QImage* bild = zielbild(p);
    if (!bild || p.opacity() != 1.0) return;
    const QTransform t = p.deviceTransform();
    if (t.m11() != t.m22() || !(t.m11() > 0)) return;
    massstab_ = t.m11();
    dx_ = t.dx();
    dy_ = t.dy();
    plus_ = p.compositionMode() == QPainter::CompositionMode_Plus;
    bild_ = bild;
}

void Direktmaler::scheibe(QPointF mitte, double radius, const QColor& farbe) {
    if (!bild_ || !(radius > 0)) return;
    const std::uint32_t f = vormultipliziert(farbe);
    if (!f) return;
    const double cx = mitte.x() * massstab_ + dx_, cy = mitte.y() * massstab_ + dy_;
    const double r = radius * massstab_;
    // A coverage error e changes a channel by up to e·alpha: only strong colours drawn
    // crisp need the exact rim, and small discs, whose rim is most of them (in a layer that
    // is blurred their whole light counts).
    const bool genau = r < 2.5 || (!plus_ && qAlpha(f) > 90);
    kreisZeilen(*bild_, cx, cy, r, [&](std::uint32_t* zeile, int y, double, int x0, int x1) {
        const double y0 = y - cy, y1 = y0 + 1;
        const double nah = y0 <= 0 && y1 >= 0 ? 0 : std::min(std::abs(y0), std::abs(y1));
        if (nah >= r) return;
        if (genau) {
            // Only pixels the disc reaches in this row.
            const double weite = std::sqrt(r * r - nah * nah);
            x0 = std::max(x0, int(std::floor(cx - weite)));
            x1 = std::min(x1, int(std::ceil(cx + weite)) - 1);
        }
        // Pixels all inside.
        int i0 = x1 + 1, i1 = x1;
        if (const double fern = std::max(std::abs(y0), std::abs(y1)); fern < r) {
            const double wi = std::sqrt(r * r - fern * fern);
            i0 = std::max(x0, int(std::ceil(cx - wi)));
            i1 = std::min(x1, int(std::floor(cx + wi)) - 1);
            if (i0 > i1) i0 = x1 + 1, i1 = x1;
        }
        if (!genau) {
            // Four pixels at a time; inner pixels come out covered whole, so the rim pixels
            // on each side are taken in fours even where that reaches into the inner run.
            const auto grob = [&](int von, int bis) {
                int x = von;
#if defined(__SSE2__)
                for (; x + 4 <= bis + 1; x += 4) {
                    alignas(16) std::int32_t c[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(c),
                                    scheibenDeckungGrob4(x, y, cx, cy, r));
                    for (int k = 0; k < 4; ++k)
                        mische(zeile[x + k], f, std::uint32_t(c[k]), plus_);
                }
#endif
                for (; x <= bis; ++x)
                    mische(zeile[x], f, deckung(scheibenAnteilGrob(x, y, cx, cy, r)), plus_);
            };
            if (i0 > i1) {
                grob(x0, x1);
                return;
            }
            const auto vierer = [](int n) { return (n + 3) / 4 * 4; };
            const int ende = std::min(x1, x0 + vierer(i0 - x0) - 1);
            const int anfang = std::max(ende + 1, x1 + 1 - vierer(x1 - i1));
            grob(x0, ende);
            mischeLauf(zeile + ende + 1, anfang - ende - 1, f, plus_);
            grob(anfang, x1);
            return;
        }
        const ScheibenZeile z(r, y0, y1);
        const auto rand = [&](int von, int bis) {
            if (von > bis) return;
            double links = z.links(von - cx);
            for (int x = von; x <= bis; ++x) {
                const double rechts = z.links(x + 1 - cx);
                mische(zeile[x], f, deckung(rechts - links), plus_);
                links = rechts;
            }
        };
        rand(x0, std::min(x1, i0 - 1));
        if (i0 > i1) return;
        mischeLauf(zeile + i0, i1 - i0 + 1, f, plus_);
        rand(i1 + 1, x1);
    });
}

namespace {

// The coverage of one line as bytes over its box, kept zero between calls (only the touched
// runs are cleared after use), with each row's touched run.
struct Linienpuffer {
    std::vector<std::uint8_t> deckung;
    std::vector<int> von, bis;
    std::vector<LinienDeckung::Strecke> strecken;

    LinienDeckung::Flaeche flaeche(int breite, int hoehe) {
        const int schritt = breite + LinienDeckung::reserve;
        const std::size_t noetig = std::size_t(schritt) * std::size_t(hoehe) + 16;
        if (deckung.size() < noetig) deckung.assign(noetig, 0);
        von.assign(std::size_t(hoehe), schritt);
        bis.assign(std::size_t(hoehe), -1);
        return {deckung.data(), schritt, breite, hoehe, von.data(), bis.data()};
    }
};

Linienpuffer& linienpuffer() {
    thread_local Linienpuffer p;
    return p;
}

// The pixels x0…x1 (clamped to lo…hi) whose centres x + 0.5 - a satisfy
// unten <= k·(x + 0.5 - a) + c <= oben. Widened by a pixel: the caller tests each pixel.
bool spannweite(double k, double c, double unten, double oben, double a, int lo, int hi, int& x0,
                int& x1) {
    if (k == 0) {
        if (c < unten || c > oben) return false;
        x0 = lo;
        x1 = hi;
        return true;
    }
    double p0 = (unten - c) / k, p1 = (oben - c) / k;
    if (p0 > p1) std::swap(p0, p1);
    p0 = std::clamp(p0 + a - 0.5, double(lo) - 1, double(hi) + 1);
    p1 = std::clamp(p1 + a - 0.5, double(lo) - 1, double(hi) + 1);
    x0 = std::max(lo, int(std::floor(p0)) - 1);
    x1 = std::min(hi, int(std::ceil(p1)) + 1);
    return x0 <= x1;
}

} // namespace

const std::vector<std::uint32_t>& Direktmaler::spaltenFarben(const QGradientStops& stopps,
                                                             double von, double bis, int x0,
                                                             int x1) const {
    const Farbtafel tafel(stopps);
    thread_local std::vector<std::uint32_t> farbe;
    farbe.resize(std::size_t(x1 - x0 + 1));
    for (int x = x0; x <= x1; ++x) {
        const double cx = (x + 0.5 - dx_) / massstab_;
        farbe[std::size_t(x - x0)] = tafel.bei(bis != von ? (cx - von) / (bis - von) : 0.0);
    }
    return farbe;
}

void Direktmaler::linie(const QList<QPointF>& punkte, double breite, const QGradientStops& stopps,
                        double von, double bis, bool geschlossen) {
    if (!bild_ || punkte.isEmpty() || !(breite > 0) || stopps.isEmpty()) return;
    const double r = breite * massstab_ / 2;
    std::vector<QPointF> p;
    p.reserve(std::size_t(punkte.size()) + 1);
    for (const QPointF& q : punkte)
        p.push_back({q.x() * massstab_ + dx_, q.y() * massstab_ + dy_});
    if (geschlossen) p.push_back(p.front());
    const auto [minX, maxX, minY, maxY] = Strichflaeche::huelle(p);
    const int w = bild_->width(), h = bild_->height();
    const int xa = std::max(0, int(std::floor(std::max(minX - r - 1, -1.0)))),
              xb = std::min(w - 1, int(std::ceil(std::min(maxX + r + 1, double(w)))));
    const int ya = std::max(0, int(std::floor(std::max(minY - r - 1, -1.0)))),
              yb = std::min(h - 1, int(std::ceil(std::min(maxY + r + 1, double(h)))));
    if (xa > xb || ya > yb) return;
    const int bw = xb - xa + 1, bh = yb - ya + 1;
    Linienpuffer& puffer = linienpuffer();
    LinienDeckung::Flaeche flaeche = puffer.flaeche(bw, bh);

    if (plus_) {
        // In a layer that gets blurred the exact share of each edge pixel does not show:
        // there the distance to the nearest segment alone gives it.
        puffer.strecken.clear();
        const auto strecke = [&](QPointF a, QPointF b) {
            puffer.strecken.push_back(
                {float(a.x() - xa), float(a.y() - ya), float(b.x() - xa), float(b.y() - ya)});
        };
        // A lone point is a segment of no length: its disc.
        if (p.size() == 1) strecke(p[0], p[0]);
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            strecke(p[i], p[i + 1]);
        LinienDeckung::decke(puffer.strecken, r, flaeche);
    } else {
        const auto nimm = [&](std::uint8_t* zeile, int y, int x, double c) {
            const auto b = std::uint8_t(deckung(c));
            if (!b) return;
            zeile[x] = std::max(zeile[x], b);
            flaeche.von[y] = std::min(flaeche.von[y], x - xa);
            flaeche.bis[y] = std::max(flaeche.bis[y], x - xa);
        };
        const auto zeileVon = [&](int y) {
            return flaeche.deckung + std::ptrdiff_t(y - ya) * flaeche.schritt - xa;
        };
        // Round ends and joins: the disc around each point, row by row.
        const double aussen = r + 1;
        const auto punkt = [&](QPointF q) {
            const int y0 = std::max(ya, int(std::floor(q.y() - aussen))),
                      y1 = std::min(yb, int(std::ceil(q.y() + aussen)));
            for (int y = y0; y <= y1; ++y) {
                const double ey = y + 0.5 - q.y();
                const double qw = aussen * aussen - ey * ey;
                if (qw < 0) continue;
                const double wa = std::sqrt(qw);
                const int x0 = std::max(xa, int(std::floor(q.x() - wa - 0.5))),
                          x1 = std::min(xb, int(std::ceil(q.x() + wa - 0.5)));
                std::uint8_t* zeile = zeileVon(y);
                for (int x = x0; x <= x1; ++x) {
                    const double ex = x + 0.5 - q.x();
                    const double d = std::sqrt(ex * ex + ey * ey);
                    if (d > aussen) continue;
                    nimm(zeile, y - ya, x,
                         d > 1e-9 ? band(d, r, ex / d, ey / d) : band(0, r, 1, 0));
                }
            }
        };
        // Each segment's band, walked only over the run of each row it can reach.
        const auto segment = [&](QPointF a, QPointF b) {
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const double l2 = dx * dx + dy * dy;
            if (l2 <= 1e-18) return;
            const double l = std::sqrt(l2);
            const double nx = -dy / l, ny = dx / l;
            const int y0 = std::max(ya, int(std::floor(std::min(a.y(), b.y()) - aussen))),
                      y1 = std::min(yb, int(std::ceil(std::max(a.y(), b.y()) + aussen)));
            for (int y = y0; y <= y1; ++y) {
                const double py = y + 0.5 - a.y();
                int l0, l1, q0, q1;
                if (!spannweite(dx, py * dy, 0, l2, a.x(), xa, xb, l0, l1) ||
                    !spannweite(nx, py * ny, -aussen, aussen, a.x(), xa, xb, q0, q1))
                    continue;
                std::uint8_t* zeile = zeileVon(y);
                for (int x = std::max(l0, q0), ende = std::min(l1, q1); x <= ende; ++x) {
                    const double px = x + 0.5 - a.x();
                    const double t = (px * dx + py * dy) / l2;
                    if (t < 0 || t > 1) continue;
                    const double s = px * nx + py * ny;
                    if (std::abs(s) > aussen) continue;
                    nimm(zeile, y - ya, x, band(s, r, nx, ny));
                }
            }
        };
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            segment(p[i], p[i + 1]);
        for (const QPointF& q : p)
            punkt(q);
    }

    // Blend the touched run of each row with the gradient's colour of its column.
    int links = bw, rechts = -1;
    for (int y = 0; y < bh; ++y) {
        links = std::min(links, flaeche.von[y]);
        rechts = std::max(rechts, std::min(flaeche.bis[y], bw - 1));
    }
    if (links > rechts) return;
    const auto& farbe = spaltenFarben(stopps, von, bis, xa + links, xa + rechts);
    uchar* bits = bild_->bits();
    const qsizetype schritt = bild_->bytesPerLine();
    for (int y = 0; y < bh; ++y) {
        const int x0 = flaeche.von[y], x1 = std::min(flaeche.bis[y], bw - 1);
        if (x0 > flaeche.bis[y]) continue;
        auto* zeile = reinterpret_cast<std::uint32_t*>(bits + schritt * (ya + y)) + xa;
        std::uint8_t* d = flaeche.deckung + std::ptrdiff_t(y) * flaeche.schritt;
        for (int x = x0; x <= x1; ++x)
            if (const std::uint32_t c = d[x])
                mische(zeile[x], farbe[std::size_t(x - links)], c, plus_);
        std::memset(d + x0, 0, std::size_t(flaeche.bis[y] - x0 + 1));
    }
}

void Direktmaler::kreisVerlauf(QPointF mitte, double radius, const QGradientStops& stopps) {
    if (!bild_ || !(radius > 0) || stopps.isEmpty()) return;
    const std::vector<std::uint32_t> tafel = Farbtafel(stopps).tafel();
    const double cx = mitte.x() * massstab_ + dx_, cy = mitte.y() * massstab_ + dy_;
    const double r = radius * massstab_;
    const double innen = r - 0.75;
    const float schritt1023 = float(1023 / r);
    const auto farbe = [&](float d) {
        return tafel[std::size_t(std::min(d * schritt1023, 1023.0f) + 0.5f)];
    };
    kreisZeilen(*bild_, cx, cy, r, [&](std::uint32_t* zeile, int y, double ey, int x0, int x1) {
        const float ey2 = float(ey * ey);
        const auto rand = [&](int von, int bis) {
            for (int x = von; x <= bis; ++x) {
                const float ex = float(x + 0.5 - cx);
                const float d = std::sqrt(ex * ex + ey2);
                const std::uint32_t f = farbe(d);
                if (!f) continue;
                mische(zeile[x], f, d <= innen ? 255 : deckung(scheibenAnteilGrob(x, y, cx, cy, r)),
                       plus_);
            }
        };
        // Pixels whose centres lie well inside the rim are covered whole: only their colour
        // is looked up.
        int i0 = x1 + 1, i1 = x1;
        if (const double q = innen * innen - ey * ey; innen > 0 && q > 0) {
            const double wi = std::sqrt(q) - 0.01;
            i0 = std::max(x0, int(std::ceil(cx - wi - 0.5)));
            i1 = std::min(x1, int(std::floor(cx + wi - 0.5)));
        }
        if (i0 > i1) {
            rand(x0, x1);
            return;
        }
        rand(x0, i0 - 1);
        int x = i0;
#if defined(__SSE2__)
        const __m128 dy2 = _mm_set1_ps(ey2), schritt = _mm_set1_ps(schritt1023);
        const __m128 grenze = _mm_set1_ps(1023.0f), halb = _mm_set1_ps(0.5f);
        __m128 ex = _mm_add_ps(_mm_set1_ps(float(i0 + 0.5 - cx)), _mm_setr_ps(0, 1, 2, 3));
        for (; x + 4 <= i1 + 1; x += 4, ex = _mm_add_ps(ex, _mm_set1_ps(4))) {
            const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), dy2));
            alignas(16) std::int32_t i[4];
            _mm_store_si128(
                reinterpret_cast<__m128i*>(i),
                _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_mul_ps(d, schritt), grenze), halb)));
            const __m128i f =
                _mm_setr_epi32(int(tafel[std::size_t(i[0])]), int(tafel[std::size_t(i[1])]),
                               int(tafel[std::size_t(i[2])]), int(tafel[std::size_t(i[3])]));
            auto* p = reinterpret_cast<__m128i*>(zeile + x);
            _mm_storeu_si128(p, mische4(_mm_loadu_si128(p), f, plus_));
        }
#endif
        for (; x <= i1; ++x) {
            const float ex = float(x + 0.5 - cx);
            mische(zeile[x], farbe(std::sqrt(ex * ex + ey2)), 255, plus_);
        }
        rand(i1 + 1, x1);
    });
}

void Direktmaler::haarlinie(const QList<QPointF>& punkte, double breite,
                            const QGradientStops& stopps, double von, double bis,
                            bool geschlossen) {
    if (!bild_ || stopps.isEmpty()) return;
    thread_local std::vector<QPointF> p;
    thread_local std::vector<Haarlinie::Pixel> pixel;
    p.clear();
    for (const QPointF& q : punkte)
        p.push_back({q.x() * massstab_ + dx_, q.y() * massstab_ + dy_});
    Haarlinie::schreite(p, geschlossen, bild_->width(), bild_->height(), pixel);
    if (pixel.empty()) return;
    // The engine's strength of a thin line: its width in device pixels, in 256ths.
    const int staerke = std::clamp(int(256 * breite * massstab_), 0, 256);
    int xa = bild_->width(), xb = -1;
    for (const auto& q : pixel) {
        xa = std::min(xa, q.x);
        xb = std::max(xb, q.x);
    }
    const auto& farbe = spaltenFarben(stopps, von, bis, xa, xb);
    uchar* bits = bild_->bits();
    const qsizetype schritt = bild_->bytesPerLine();
    for (const auto& q : pixel)
        if (const auto c = std::uint32_t(q.deckung * staerke >> 8))
            mische(reinterpret_cast<std::uint32_t*>(bits + schritt * q.y)[q.x],
                   farbe[std::size_t(q.x - xa)], c, plus_);
}

bool Direktmaler::flaeche(const QList<QPointF>& umriss, QPointF von, QPointF bis,
                          const QGradientStops& stopps) {
    if (!bild_ || stopps.isEmpty()) return false;
    thread_local std::vector<QPointF> p;
    p.clear();
    for (const QPointF& q : umriss)
        p.push_back({q.x() * massstab_ + dx_, q.y() * massstab_ + dy_});
    const std::size_t ende = p.size();
    return fuelle(p, {&ende, 1}, von, bis, stopps);
}

bool Direktmaler::flaeche(const QPainterPath& form, QPointF von, QPointF bis,
                          const QGradientStops& stopps) {
    if (!bild_ || stopps.isEmpty()) return false;
    thread_local std::vector<QPointF> p;
    thread_local std::vector<std::size_t> enden;
    p.clear();
    enden.clear();
    const auto geraet = [&](QPointF q) {
        return QPointF(q.x() * massstab_ + dx_, q.y() * massstab_ + dy_);
    };
    // Curves become chords as the engine makes them, in canvas points.
    const double schwelle = 0.25 / massstab_;
    QPointF zuletzt;
    for (int i = 0; i < form.elementCount(); ++i) {
        const QPainterPath::Element e = form.elementAt(i);
        if (e.isMoveTo()) {
            if (!p.empty()) enden.push_back(p.size());
            p.push_back(geraet(e));
        } else if (e.isLineTo()) {
            p.push_back(geraet(e));
        } else if (e.isCurveTo() && i + 2 < form.elementCount() && !p.empty()) {
            ebneKurve({zuletzt, e, form.elementAt(i + 1), form.elementAt(i + 2)}, schwelle,
                      [&](QPointF q) { p.push_back(geraet(q)); });
            zuletzt = form.elementAt(i + 2);
            i += 2;
            continue;
        }
        zuletzt = e;
    }
    if (!p.empty()) enden.push_back(p.size());
    return fuelle(p, enden, von, bis, stopps);
}

bool Direktmaler::fuelle(std::span<const QPointF> p, std::span<const std::size_t> enden,
                         QPointF von, QPointF bis, const QGradientStops& stopps) {
    thread_local Strichflaeche flaeche;
    if (!flaeche.fuelle(p, enden, bild_->height())) return false;
    // The gradient's position at a pixel centre, as the engine's linear gradient takes it.
    const QPointF d = bis - von;
    const double laenge2 = d.x() * d.x() + d.y() * d.y();
    const double gx = laenge2 > 0 ? d.x() / laenge2 : 0, gy = laenge2 > 0 ? d.y() / laenge2 : 0;
    // A shape covers few pixels: each looks its colour up, with no whole table made.
    const Farbtafel tafel(stopps);
    const int w = bild_->width();
    uchar* bits = bild_->bits();
    const qsizetype schritt = bild_->bytesPerLine();
    for (const auto& l : flaeche.laeufe()) {
        const std::uint32_t c = deckung(l.deckung);
        if (!c) continue;
        auto* zeile = reinterpret_cast<std::uint32_t*>(bits + schritt * l.y);
        const double cy = (l.y + 0.5 - dy_) / massstab_ - von.y();
        const int x0 = std::max(l.x, 0), x1 = std::min(l.x + l.laenge - 1, w - 1);
        for (int x = x0; x <= x1; ++x) {
            const double cx = (x + 0.5 - dx_) / massstab_ - von.x();
            mische(zeile[x], tafel.bei(cx * gx + cy * gy), c, plus_);
        }
    }
    return true;
}

bool Direktmaler::strich(const QList<QPointF>& punkte, double breite, const QGradientStops& stopps,
                         double von, double bis, bool geschlossen) {
    if (!bild_ || !(breite > 0) || stopps.isEmpty()) return false;
    thread_local std::vector<QPointF> p;
    thread_local Strichflaeche flaeche;
    p.clear();
    for (const QPointF& q : punkte)
        p.push_back({q.x() * massstab_ + dx_, q.y() * massstab_ + dy_});
    if (!flaeche.decke(p, breite * massstab_ / 2, geschlossen, bild_->height())) return false;
    const auto& laeufe = flaeche.laeufe();
    if (laeufe.empty()) return true;

    // The gradient's colour per column the runs reach within the image.
    const int w = bild_->width();
    int xa = w, xb = -1;
    for (const auto& l : laeufe) {
        xa = std::min(xa, l.x);
        xb = std::max(xb, l.x + l.laenge - 1);
    }
    xa = std::max(xa, 0);
    xb = std::min(xb, w - 1);
    if (xa > xb) return true;
    const auto& farbe = spaltenFarben(stopps, von, bis, xa, xb);
    uchar* bits = bild_->bits();
    const qsizetype schritt = bild_->bytesPerLine();
    for (const auto& l : laeufe) {
        const std::uint32_t c = deckung(l.deckung);
        if (!c) continue;
        auto* zeile = reinterpret_cast<std::uint32_t*>(bits + schritt * l.y);
        const int x0 = std::max(l.x, xa), x1 = std::min(l.x + l.laenge - 1, xb);
        for (int x = x0; x <= x1; ++x)
            mische(zeile[x], farbe[std::size_t(x - xa)], c, plus_);
    }
    return true;
}
