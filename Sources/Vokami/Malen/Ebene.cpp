#include "Vokami/Malen/Ebene.h"

#include "Vokami/Malen/Weichzeichner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Layers of the same sizes come and go every frame. Keeping a few of their buffers per
// thread spares the allocator (large images are mapped and unmapped each time, which costs
// more than painting them). Only reused memory, never content: each layer starts clear.
struct Vorrat {
    std::vector<QImage> bilder;
    std::vector<std::uint8_t> deckung; // all zero between uses
    struct Stueck {
        int y, von, bis;
    };
    std::vector<Stueck> stuecke;

    QImage nimm(QSize groesse) {
        for (auto it = bilder.begin(); it != bilder.end(); ++it) {
            if (it->size() == groesse) {
                QImage b = std::move(*it);
                bilder.erase(it);
                return b;
            }
        }
        return QImage(groesse, QImage::Format_ARGB32_Premultiplied);
    }
    void gib(QImage bild) {
        if (bild.isNull()) return;
        if (bilder.size() >= 16) bilder.erase(bilder.begin());
        bilder.push_back(std::move(bild));
    }
};

Vorrat& vorrat() {
    thread_local Vorrat v;
    return v;
}

} // namespace

Ebene::Ebene(const QPainter& ziel, const QRectF& bereich, double aufloesung)
    : bereich_(bereich)
    , massstab_(pixelProPunkt(ziel) * aufloesung) {
    // Widen the area to whole device pixels of the target (for scaling and moving
    // transforms), so a full-resolution layer is composited without resampling.
    const QTransform t = ziel.deviceTransform();
    if (t.type() <= QTransform::TxScale && aufloesung == 1.0) {
        const QRectF geraet = t.mapRect(bereich).toAlignedRect();
        bereich_ = t.inverted().mapRect(geraet);
    }
    const QSize groesse(std::max(1, int(std::ceil(bereich_.width() * massstab_ - 1e-6))),
                        std::max(1, int(std::ceil(bereich_.height() * massstab_ - 1e-6))));
    bild_ = vorrat().nimm(groesse);
    bild_.fill(Qt::transparent);
}

Ebene::~Ebene() {
    maler_.reset();
    vorrat().gib(std::move(bild_));
}

QPainter& Ebene::maler() {
    if (!maler_) {
        maler_ = std::make_unique<QPainter>(&bild_);
        maler_->setRenderHint(QPainter::Antialiasing);
        maler_->setRenderHint(QPainter::SmoothPixmapTransform);
        maler_->scale(massstab_, massstab_);
        maler_->translate(-bereich_.topLeft());
    }
    return *maler_;
}

void Ebene::beende() {
    maler_.reset();
}

void Ebene::weichzeichne(double radius) {
    beende();
    Weichzeichner::weichzeichne(bild_, radius * massstab_);
}

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// The gradient's straight (not premultiplied) colour at position t.
Rgba farbeBei(const QGradientStops& stopps, double t) {
    if (stopps.isEmpty()) return {};
    const auto rgba = [](const QColor& c) {
        return Rgba{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
    };
    if (!(t > stopps.first().first)) return rgba(stopps.first().second);
    for (qsizetype i = 1; i < stopps.size(); ++i) {
        if (t <= stopps[i].first) {
            const double a = stopps[i - 1].first, b = stopps[i].first;
            const double f = b > a ? (t - a) / (b - a) : 1.0;
            const Rgba x = rgba(stopps[i - 1].second), y = rgba(stopps[i].second);
            return {x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f,
                    x.a + (y.a - x.a) * f};
        }
    }
    return rgba(stopps.last().second);
}

inline std::uint32_t skaliere(std::uint32_t px, std::uint32_t f) {
    // f in 0…256; all four premultiplied channels by the same factor.
    const std::uint32_t rb = ((px & 0x00FF00FFu) * f >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((px >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// All four premultiplied channels times a/255, rounded as the raster engine rounds.
inline std::uint32_t byteMal(std::uint32_t px, std::uint32_t a) {
    std::uint32_t t = (px & 0x00FF00FFu) * a;
    t = (t + ((t >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8;
    t &= 0x00FF00FFu;
    std::uint32_t u = ((px >> 8) & 0x00FF00FFu) * a;
    u = (u + ((u >> 8) & 0x00FF00FFu) + 0x00800080u);
    u &= 0xFF00FF00u;
    return t | u;
}

} // namespace

void Ebene::weichzeichneWeiss(double radius) {
    beende();
    Weichzeichner::weichzeichneWeiss(bild_, radius * massstab_);
}

void Ebene::maskiere(Qt::Orientation achse, double von, double bis, const QGradientStops& stopps) {
    beende();
    const int w = bild_.width(), h = bild_.height();
    const bool waagrecht = achse == Qt::Horizontal;
    const int n = waagrecht ? w : h;
    const double anfang = waagrecht ? bereich_.left() : bereich_.top();
    std::vector<std::uint32_t> faktor(static_cast<std::size_t>(n));
    bool etwas = false;
    for (int i = 0; i < n; ++i) {
        const double c = anfang + (i + 0.5) / massstab_;
        const double t = bis != von ? (c - von) / (bis - von) : 0.0;
        const double a = std::clamp(farbeBei(stopps, t).a, 0.0, 1.0);
        faktor[std::size_t(i)] = std::uint32_t(std::lround(a * 256));
        etwas |= faktor[std::size_t(i)] < 256;
    }
    if (!etwas) return;
    for (int y = 0; y < h; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild_.scanLine(y));
        if (waagrecht) {
            for (int x = 0; x < w; ++x)
                if (faktor[std::size_t(x)] < 256) z[x] = skaliere(z[x], faktor[std::size_t(x)]);
        } else if (faktor[std::size_t(y)] < 256) {
            for (int x = 0; x < w; ++x)
                z[x] = skaliere(z[x], faktor[std::size_t(y)]);
        }
    }
}

void Ebene::linie(const QPolygonF& punkte, double breite, bool geschlossen) {
    beende();
    const int w = bild_.width(), h = bild_.height();
    if (punkte.size() < 2 || !(breite > 0)) return;
    // Kept zero between calls: only the touched rectangle is cleared after use.
    std::vector<std::uint8_t>& deckung = vorrat().deckung;
    if (deckung.size() < std::size_t(w) * std::size_t(h))
        deckung.assign(std::size_t(w) * std::size_t(h), 0);
    const double r = breite * massstab_ / 2;
    // Lines thinner than a pixel cover at most their width.
    const double spitze = std::min(1.0, 2 * r);
    // The row pieces the segments touched: only those are composited and cleared (a row
    // crossed by the line far apart would otherwise be walked end to end).
    std::vector<Vorrat::Stueck>& stuecke = vorrat().stuecke;
    stuecke.clear();
    const float R = float(r) + 0.5f; // beyond this distance a pixel centre gets nothing
    const float R2 = R * R;
    const float rf = float(r);
    const float spitzeF = float(spitze);
#if defined(__SSE2__)
    const __m128 halb = _mm_set1_ps(0.5f), null = _mm_setzero_ps(), eins = _mm_set1_ps(1.0f);
    const __m128 voll = _mm_set1_ps(255.0f), vspitze = _mm_set1_ps(spitzeF);
    const __m128 aussen = _mm_set1_ps(rf + 0.5f);
#endif
    const auto segment = [&](QPointF pa, QPointF pb) {
        pa = (pa - bereich_.topLeft()) * massstab_;
        pb = (pb - bereich_.topLeft()) * massstab_;
        const float ax = float(pa.x()), ay = float(pa.y()), bx = float(pb.x()), by = float(pb.y());
        const int ya = std::max(0, int(std::floor(std::min(ay, by) - R)));
        const int yb = std::min(h - 1, int(std::ceil(std::max(ay, by) + R)));
        if (ya > yb) return;
        const float dx = bx - ax, dy = by - ay;
        const float laenge2 = dx * dx + dy * dy;
        const float kehr = laenge2 > 0 ? 1.0f / laenge2 : 0.0f;
#if defined(__SSE2__)
        const __m128 vdx = _mm_set1_ps(dx), vdy = _mm_set1_ps(dy), vkehr = _mm_set1_ps(kehr);
        const __m128 vax = _mm_set1_ps(ax);
#endif
        // The band's two linear conditions in x per row, min <= k·x + d <= max; their
        // slopes are the segment's, the same for every row.
        struct Bedingung {
            float k, kehrK, min, max;
            bool flach;
        };
        const float laenge = std::sqrt(laenge2);
        const auto bedingung = [](float k, float min, float max) {
            const bool flach = std::abs(k) < 1e-6f;
            return Bedingung{k, flach ? 0.0f : 1.0f / k, min, max, flach};
        };
        const Bedingung entlang = bedingung(dx * kehr, 0.0f, 1.0f);
        const Bedingung quer = bedingung(laenge > 0 ? -dy / laenge : 0.0f, -R, R);
        for (int y = ya; y <= yb; ++y) {
            const float py = float(y) + 0.5f;
            // The capsule is convex: its cut with this row is one interval, the hull of
            // the cuts of both end discs and of the band along the segment.
            float links = 1e9f, rechts = -1e9f;
            for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
                const float q = R2 - (py - cy) * (py - cy);
                if (q > 0) {
                    const float s = std::sqrt(q);
                    links = std::min(links, cx - s);
                    rechts = std::max(rechts, cx + s);
                }
            }
            if (laenge2 > 0) {
                // Points whose projection lies on the segment and whose distance from the
                // line is below R.
                float lo = -1e9f, hi = 1e9f;
                const auto zwischen = [&](const Bedingung& b, float d) {
                    if (b.flach) {
                        if (d < b.min || d > b.max) lo = 1e9f, hi = -1e9f;
                        return;
                    }
                    float u = (b.min - d) * b.kehrK, v = (b.max - d) * b.kehrK;
                    if (u > v) std::swap(u, v);
                    lo = std::max(lo, u);
                    hi = std::min(hi, v);
                };
                zwischen(entlang, ((py - ay) * dy - ax * dx) * kehr);
                zwischen(quer, ((py - ay) * dx + ax * dy) / laenge);
                if (lo <= hi) {
                    links = std::min(links, lo);
                    rechts = std::max(rechts, hi);
                }
            }
            if (links > rechts) continue;
            const int xa = std::max(0, int(std::floor(links - 0.5f)));
            const int xb = std::min(w - 1, int(std::ceil(rechts - 0.5f)));
            if (xa > xb) continue;
            stuecke.push_back({y, xa, xb});
            std::uint8_t* zeile = &deckung[std::size_t(y) * std::size_t(w)];
            const float qy = py - ay;
#if defined(__SSE2__)
            // Four pixels at a time, with the very operations of one pixel at a time.
            const __m128 quer = _mm_set1_ps(qy * dy);
            const __m128 vqy = _mm_set1_ps(qy);
            alignas(16) std::int32_t werte[4];
            for (int x = xa; x <= xb; x += 4) {
                const __m128 spalte = _mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
                const __m128 px = _mm_sub_ps(_mm_add_ps(spalte, halb), vax);
                __m128 t = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vdx), quer), vkehr);
                t = _mm_min_ps(_mm_max_ps(t, null), eins);
                const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, vdx));
                const __m128 ey = _mm_sub_ps(vqy, _mm_mul_ps(t, vdy));
                const __m128 d2 = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
                // Beyond R the coverage clamps to zero: no branch needed.
                __m128 c = _mm_sub_ps(aussen, _mm_sqrt_ps(d2));
                c = _mm_min_ps(_mm_min_ps(_mm_max_ps(c, null), eins), vspitze);
                _mm_store_si128(reinterpret_cast<__m128i*>(werte),
                                _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, voll), halb)));
                for (int k = 0; k < 4 && x + k <= xb; ++k)
                    zeile[x + k] = std::max(zeile[x + k], std::uint8_t(werte[k]));
            }
#else
            for (int x = xa; x <= xb; ++x) {
                const float px = float(x) + 0.5f - ax;
                const float t = std::clamp((px * dx + qy * dy) * kehr, 0.0f, 1.0f);
                const float ex = px - t * dx, ey = qy - t * dy;
                // Beyond R the coverage clamps to zero: no branch needed.
                const float d2 = ex * ex + ey * ey;
                const float c =
                    std::min(std::clamp(rf + 0.5f - std::sqrt(d2), 0.0f, 1.0f), spitzeF);
                zeile[x] = std::max(zeile[x], std::uint8_t(c * 255.0f + 0.5f));
            }
#endif
        }
    };
    // Points closer than a pixel add nothing visible at this resolution: skip them.
    const double naehe = 1.0 / (massstab_ * massstab_);
    QPointF vorher = punkte.first();
    for (qsizetype i = 1; i < punkte.size(); ++i) {
        const QPointF d = punkte[i] - vorher;
        if (i + 1 < punkte.size() && QPointF::dotProduct(d, d) < naehe) continue;
        segment(vorher, punkte[i]);
        vorher = punkte[i];
    }
    if (geschlossen) segment(punkte.last(), punkte.first());
    // White over what is there: a + c·(1 − a) in every premultiplied channel. A pixel is
    // cleared once composited, so overlapping pieces take it only once.
    for (const Vorrat::Stueck& st : stuecke) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild_.scanLine(st.y));
        std::uint8_t* d = &deckung[std::size_t(st.y) * std::size_t(w)];
        for (int x = st.von; x <= st.bis; ++x) {
            const std::uint32_t c = d[x];
            if (!c) continue;
            d[x] = 0;
            const std::uint32_t rest = 255 - c;
            const std::uint32_t px = z[x];
            std::uint32_t neu = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t kanal = (px >> (8 * k)) & 0xFF;
                neu |= std::min<std::uint32_t>(255, c + (kanal * rest + 127) / 255) << (8 * k);
            }
            z[x] = neu;
        }
    }
}

void Ebene::faerbe(const QColor& farbe) {
    faerbe(0, 1, {{0, farbe}, {1, farbe}});
}

namespace {

// Clears what lies outside the shape: the area with the shape as a hole (odd-even).
void loescheAussen(QPainter& p, const QRectF& bereich, const QPainterPath& form) {
    QPainterPath aussen;
    aussen.setFillRule(Qt::OddEvenFill);
    aussen.addRect(bereich.adjusted(-1, -1, 1, 1));
    aussen.addPath(form);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(aussen);
    p.restore();
}

} // namespace

void Ebene::beschneide(const QPainterPath& form) {
    loescheAussen(maler(), bereich_, form);
    beende();
}

void Ebene::beschneide(const QPainterPath& form, Maske& maske, const QVariantList& schluessel) {
    beende();
    if (maske.deckung.size() != bild_.size() || maske.bereich != bereich_ ||
        maske.massstab != massstab_ || maske.schluessel != schluessel) {
        // Clearing an opaque white image leaves the inside share of every pixel as alpha.
        maske.deckung = QImage(bild_.size(), QImage::Format_ARGB32_Premultiplied);
        maske.deckung.fill(0xFFFFFFFFu);
        QPainter p(&maske.deckung);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(massstab_, massstab_);
        p.translate(-bereich_.topLeft());
        loescheAussen(p, bereich_, form);
        p.end();
        maske.bereich = bereich_;
        maske.massstab = massstab_;
        maske.schluessel = schluessel;
    }
    const int w = bild_.width(), h = bild_.height();
    for (int y = 0; y < h; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild_.scanLine(y));
        const auto* m = reinterpret_cast<const std::uint32_t*>(maske.deckung.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = m[x] >> 24;
            if (a == 255) continue;
            z[x] = a == 0 ? 0u : byteMal(z[x], a);
        }
    }
}

void Ebene::faerbe(double von, double bis, const QGradientStops& stopps) {
    beende();
    const int w = bild_.width(), h = bild_.height();
    struct Spalte {
        std::uint32_t r, g, b, a; // premultiplied colour, 0…256
    };
    std::vector<Spalte> spalten(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double c = bereich_.left() + (x + 0.5) / massstab_;
        const Rgba f = farbeBei(stopps, bis != von ? (c - von) / (bis - von) : 0.0);
        const double a = std::clamp(f.a, 0.0, 1.0);
        const auto k = [&](double v) {
            return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 256));
        };
        spalten[std::size_t(x)] = {k(f.r), k(f.g), k(f.b), std::uint32_t(std::lround(a * 256))};
    }
    for (int y = 0; y < h; ++y) {
        auto* z = reinterpret_cast<std::uint32_t*>(bild_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t deckung = z[x] >> 24;
            if (!deckung) continue;
            const Spalte& s = spalten[std::size_t(x)];
            z[x] = ((deckung * s.a >> 8) << 24) | ((deckung * s.r >> 8) << 16) |
                   ((deckung * s.g >> 8) << 8) | (deckung * s.b >> 8);
        }
    }
}

void Ebene::setzeAuf(QPainter& ziel, QPainter::CompositionMode modus, double deckkraft) {
    beende();
    ziel.save();
    ziel.setCompositionMode(modus);
    ziel.setOpacity(ziel.opacity() * deckkraft);
    ziel.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt hands large scaled blends to its thread pool; for a frame's small layers the
    // hand-over costs more than the work. Bands of fewer rows stay on this thread.
    const QTransform t = ziel.deviceTransform();
    const QRectF geraet = t.mapRect(bereich_);
    constexpr int band = 16;
    if (t.type() <= QTransform::TxScale && std::abs(massstab_ - pixelProPunkt(ziel)) < 1e-9) {
        // Pixels line up 1:1: bands of the image need no clip.
        const double zeilenHoehe = bereich_.height() / bild_.height();
        for (int y = 0; y < bild_.height(); y += 2 * band) {
            const int n = std::min(2 * band, bild_.height() - y);
            ziel.drawImage(QRectF(bereich_.left(), bereich_.top() + y * zeilenHoehe,
                                  bereich_.width(), n * zeilenHoehe),
                           bild_, QRectF(0, y, bild_.width(), n));
        }
    } else if (t.type() <= QTransform::TxScale && geraet.height() > band) {
        const QTransform zurueck = t.inverted();
        for (double y = std::floor(geraet.top()); y < geraet.bottom(); y += band) {
            const QRectF streifen(geraet.left() - 1, y, geraet.width() + 2, band);
            ziel.save();
            ziel.setClipRect(zurueck.mapRect(streifen), Qt::IntersectClip);
            ziel.drawImage(bereich_, bild_);
            ziel.restore();
        }
    } else {
        ziel.drawImage(bereich_, bild_);
    }
    ziel.restore();
}

const QImage& Ebene::bild() {
    beende();
    return bild_;
}

double Ebene::aufloesungFuerUnschaerfe(const QPainter& ziel, double radius) {
    // About two and a half pixels of deviation keep a blur smooth after scaling back up.
    const double pixel = radius * pixelProPunkt(ziel);
    if (pixel <= 5) return 1.0;
    return std::clamp(2.5 / pixel, 0.2, 1.0);
}

double Ebene::pixelProPunkt(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    const double flaeche = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    return flaeche > 0 ? std::sqrt(flaeche) : 1.0;
}
