#include "Vokami/Malen/Direktmaler.h"

#include "Vokami/Malen/Pixelmathe.h"
#include "Vokami/Malen/Strichflaeche.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One premultiplied colour at coverage c (0…255) onto a pixel, as the raster engine's
// source-over or plus blend of a span does it.
inline void mische(std::uint32_t& ziel, std::uint32_t farbe, std::uint32_t c, bool plus) {
    if (!c || !farbe) return;
    if (plus) {
        std::uint32_t summe = 0;
        for (int k = 0; k < 32; k += 8) {
            const std::uint32_t s = std::min(((ziel >> k) & 0xFFu) + ((farbe >> k) & 0xFFu), 255u);
            summe |= s << k;
        }
        ziel =
            c == 255 ? summe : Pixelmathe::byteMal(summe, c) + Pixelmathe::byteMal(ziel, 255 - c);
        return;
    }
    const std::uint32_t s = c == 255 ? farbe : Pixelmathe::byteMal(farbe, c);
    ziel = s + Pixelmathe::byteMal(ziel, 255 - (s >> 24));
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

// The share of the pixel [x, x+1]×[y, y+1] in a disc: exact where it is all in or all out,
// else integrated over narrow columns, each cut exactly.
double scheibenAnteil(double x, double y, double cx, double cy, double r) {
    const double nx = std::clamp(cx, x, x + 1) - cx, ny = std::clamp(cy, y, y + 1) - cy;
    if (nx * nx + ny * ny >= r * r) return 0;
    const double fx = std::max(std::abs(x - cx), std::abs(x + 1 - cx));
    const double fy = std::max(std::abs(y - cy), std::abs(y + 1 - cy));
    if (fx * fx + fy * fy <= r * r) return 1;
#if defined(__SSE2__)
    // Sixteen columns, four at a time.
    const __m128 rr = _mm_set1_ps(float(r * r));
    const __m128 oben = _mm_set1_ps(float(y - cy)), unten = _mm_set1_ps(float(y + 1 - cy));
    const __m128 null = _mm_setzero_ps();
    __m128 summe = null;
    for (int k = 0; k < 16; k += 4) {
        const __m128 sx =
            _mm_add_ps(_mm_set1_ps(float(x - cx)), _mm_setr_ps((k + 0.5f) / 16, (k + 1.5f) / 16,
                                                               (k + 2.5f) / 16, (k + 3.5f) / 16));
        const __m128 h = _mm_sqrt_ps(_mm_max_ps(_mm_sub_ps(rr, _mm_mul_ps(sx, sx)), null));
        const __m128 hoch = _mm_min_ps(unten, h);
        const __m128 tief = _mm_max_ps(oben, _mm_sub_ps(null, h));
        summe = _mm_add_ps(summe, _mm_max_ps(_mm_sub_ps(hoch, tief), null));
    }
    alignas(16) float teile[4];
    _mm_store_ps(teile, summe);
    return double(teile[0] + teile[1] + teile[2] + teile[3]) / 16;
#else
    constexpr int spalten = 16;
    double summe = 0;
    for (int k = 0; k < spalten; ++k) {
        const double sx = x + (k + 0.5) / spalten - cx;
        const double q = r * r - sx * sx;
        if (q <= 0) continue;
        const double h = std::sqrt(q);
        summe += std::max(0.0, std::min(y + 1, cy + h) - std::max(y, cy - h));
    }
    return summe / spalten;
#endif
}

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
        for (int i = 0; i < 1024; ++i) {
            const double ort = i / 1023.0;
            while (s < st_.size() && st_[s].ort < ort)
                ++s;
            if (s == 0 || s == st_.size()) {
                t[std::size_t(i)] = packe(s == 0 ? st_.front() : st_.back());
                continue;
            }
            const Stopp& u = st_[s - 1];
            const Stopp& v = st_[s];
            const double f = v.ort > u.ort ? (ort - u.ort) / (v.ort - u.ort) : 1.0;
            t[std::size_t(i)] = packe({ort, u.r + (v.r - u.r) * f, u.g + (v.g - u.g) * f,
                                       u.b + (v.b - u.b) * f, u.a + (v.a - u.a) * f});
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

Direktmaler::Direktmaler(QPainter& p) {
    QPaintDevice* geraet = p.device();
    if (!geraet || geraet->devType() != QInternal::Image) return;
    auto* bild = static_cast<QImage*>(geraet);
    if (bild->format() != QImage::Format_ARGB32_Premultiplied || !bild->isDetached()) return;
    if (bild->devicePixelRatio() != 1.0) return;
    if (p.hasClipping() || p.opacity() != 1.0) return;
    const auto modus = p.compositionMode();
    if (modus != QPainter::CompositionMode_SourceOver && modus != QPainter::CompositionMode_Plus)
        return;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || !(t.m11() > 0)) return;
    massstab_ = t.m11();
    dx_ = t.dx();
    dy_ = t.dy();
    plus_ = modus == QPainter::CompositionMode_Plus;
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
    const double innen = r - 0.75;
    kreisZeilen(*bild_, cx, cy, r, [&](std::uint32_t* zeile, int y, double ey, int x0, int x1) {
        // Pixels well inside are covered whole.
        int i0 = x1 + 1, i1 = x1;
        if (innen > 0.75 && innen * innen - ey * ey > 0) {
            const double wi = std::sqrt(innen * innen - ey * ey);
            i0 = std::max(x0, int(std::ceil(cx - wi - 0.5)));
            i1 = std::min(x1, int(std::floor(cx + wi - 0.5)));
        }
        const auto rand = [&](int x) {
            mische(zeile[x], f,
                   deckung(genau ? scheibenAnteil(x, y, cx, cy, r)
                                 : scheibenAnteilGrob(x, y, cx, cy, r)),
                   plus_);
        };
        if (i0 > i1) {
            for (int x = x0; x <= x1; ++x)
                rand(x);
            return;
        }
        for (int x = x0; x < i0; ++x)
            rand(x);
        for (int x = i0; x <= i1; ++x)
            mische(zeile[x], f, 255, plus_);
        for (int x = i1 + 1; x <= x1; ++x)
            rand(x);
    });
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
    double minX = p[0].x(), maxX = minX, minY = p[0].y(), maxY = minY;
    for (const QPointF& q : p) {
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
    }
    const int w = bild_->width(), h = bild_->height();
    const int xa = std::max(0, int(std::floor(minX - r - 1))),
              xb = std::min(w - 1, int(std::ceil(maxX + r + 1)));
    const int ya = std::max(0, int(std::floor(minY - r - 1))),
              yb = std::min(h - 1, int(std::ceil(maxY + r + 1)));
    if (xa > xb || ya > yb) return;
    const int bw = xb - xa + 1, bh = yb - ya + 1;
    thread_local std::vector<float> anteil;
    anteil.assign(std::size_t(bw) * std::size_t(bh), 0.0f);

    // In a layer that gets blurred the exact share of each edge pixel does not show: there
    // the distance alone gives it.
    const bool grob = plus_;
    const double spitze = std::min(1.0, 2 * r);
    const auto grobesBand = [&](double s) {
        return std::min(std::clamp(r + 0.5 - std::abs(s), 0.0, 1.0), spitze);
    };
    const auto nimm = [&](int x, int y, double c) {
        float& a = anteil[std::size_t(y - ya) * std::size_t(bw) + std::size_t(x - xa)];
        a = std::max(a, float(c));
    };
    // Round ends and joins: the disc around each point.
    const auto punkt = [&](QPointF q) {
        const int x0 = std::max(xa, int(std::floor(q.x() - r - 1))),
                  x1 = std::min(xb, int(std::ceil(q.x() + r + 1)));
        const int y0 = std::max(ya, int(std::floor(q.y() - r - 1))),
                  y1 = std::min(yb, int(std::ceil(q.y() + r + 1)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double ex = x + 0.5 - q.x(), ey = y + 0.5 - q.y();
                const double d2 = ex * ex + ey * ey;
                if (d2 > (r + 1) * (r + 1)) continue;
                const double d = std::sqrt(d2);
                if (d > r + 1) continue;
                nimm(x, y,
                     grob       ? grobesBand(d)
                     : d > 1e-9 ? band(d, r, ex / d, ey / d)
                                : band(0, r, 1, 0));
            }
    };
    const auto segment = [&](QPointF a, QPointF b) {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double l2 = dx * dx + dy * dy;
        if (l2 <= 1e-18) return;
        const double l = std::sqrt(l2);
        const double nx = -dy / l, ny = dx / l;
        const int x0 = std::max(xa, int(std::floor(std::min(a.x(), b.x()) - r - 1))),
                  x1 = std::min(xb, int(std::ceil(std::max(a.x(), b.x()) + r + 1)));
        const int y0 = std::max(ya, int(std::floor(std::min(a.y(), b.y()) - r - 1))),
                  y1 = std::min(yb, int(std::ceil(std::max(a.y(), b.y()) + r + 1)));
        for (int y = y0; y <= y1; ++y) {
            const double py = y + 0.5 - a.y();
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5 - a.x();
                const double t = (px * dx + py * dy) / l2;
                if (t < 0 || t > 1) continue;
                const double s = px * nx + py * ny;
                if (std::abs(s) > r + 1) continue;
                nimm(x, y, grob ? grobesBand(s) : band(s, r, nx, ny));
            }
        }
    };
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        segment(p[i], p[i + 1]);
    for (const QPointF& q : p)
        punkt(q);

    // The gradient's colour per column.
    const Farbtafel tafel(stopps);
    std::vector<std::uint32_t> farbe(std::size_t(bw), 0);
    for (int x = xa; x <= xb; ++x) {
        const double cx = (x + 0.5 - dx_) / massstab_;
        farbe[std::size_t(x - xa)] = tafel.bei(bis != von ? (cx - von) / (bis - von) : 0.0);
    }
    uchar* bits = bild_->bits();
    const qsizetype schritt = bild_->bytesPerLine();
    for (int y = ya; y <= yb; ++y) {
        auto* zeile = reinterpret_cast<std::uint32_t*>(bits + schritt * y);
        const float* a = &anteil[std::size_t(y - ya) * std::size_t(bw)];
        for (int x = xa; x <= xb; ++x)
            if (const float c = a[x - xa]; c > 0)
                mische(zeile[x], farbe[std::size_t(x - xa)], deckung(c), plus_);
    }
}

void Direktmaler::kreisVerlauf(QPointF mitte, double radius, const QGradientStops& stopps) {
    if (!bild_ || !(radius > 0) || stopps.isEmpty()) return;
    const std::vector<std::uint32_t> tafel = Farbtafel(stopps).tafel();
    const double cx = mitte.x() * massstab_ + dx_, cy = mitte.y() * massstab_ + dy_;
    const double r = radius * massstab_;
    const double innen = r - 0.75;
    const float schritt1023 = float(1023 / r);
    kreisZeilen(*bild_, cx, cy, r, [&](std::uint32_t* zeile, int y, double ey, int x0, int x1) {
        const float ey2 = float(ey * ey);
        for (int x = x0; x <= x1; ++x) {
            const float ex = float(x + 0.5 - cx);
            const float d = std::sqrt(ex * ex + ey2);
            const std::uint32_t f = tafel[std::size_t(std::min(d * schritt1023, 1023.0f) + 0.5f)];
            if (!f) continue;
            mische(zeile[x], f, d <= innen ? 255 : deckung(scheibenAnteilGrob(x, y, cx, cy, r)),
                   plus_);
        }
    });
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
    const Farbtafel tafel(stopps);
    thread_local std::vector<std::uint32_t> farbe;
    farbe.assign(std::size_t(xb - xa + 1), 0);
    for (int x = xa; x <= xb; ++x) {
        const double cx = (x + 0.5 - dx_) / massstab_;
        farbe[std::size_t(x - xa)] = tafel.bei(bis != von ? (cx - von) / (bis - von) : 0.0);
    }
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
