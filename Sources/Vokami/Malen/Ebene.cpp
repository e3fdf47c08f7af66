#include "Vokami/Malen/Ebene.h"

#include "Vokami/Malen/Weichzeichner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    belegt_ = bild_.rect(); // a painter may draw anywhere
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
    wachse(Weichzeichner::reichweite(radius * massstab_));
}

void Ebene::wachse(int pixel) {
    if (!belegt_.isEmpty())
        belegt_ = belegt_.adjusted(-pixel, -pixel, pixel, pixel).intersected(bild_.rect());
}

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// A gradient's stops with their colours read out once (QColor's accessors are not free).
struct Stopps {
    std::vector<std::pair<double, Rgba>> stopps;

    explicit Stopps(const QGradientStops& q) {
        stopps.reserve(std::size_t(q.size()));
        for (const auto& [ort, c] : q)
            stopps.push_back({ort, Rgba{c.redF(), c.greenF(), c.blueF(), c.alphaF()}});
    }

    // The gradient's straight (not premultiplied) colour at position t.
    Rgba bei(double t) const {
        if (stopps.empty()) return {};
        if (!(t > stopps.front().first)) return stopps.front().second;
        for (std::size_t i = 1; i < stopps.size(); ++i) {
            if (t <= stopps[i].first) {
                const double a = stopps[i - 1].first, b = stopps[i].first;
                const double f = b > a ? (t - a) / (b - a) : 1.0;
                const Rgba& x = stopps[i - 1].second;
                const Rgba& y = stopps[i].second;
                return {x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f,
                        x.a + (y.a - x.a) * f};
            }
        }
        return stopps.back().second;
    }
};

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

// A row of an image, without the detach check scanLine() makes on every call.
inline std::uint32_t* zeileVon(std::uint8_t* bits, qsizetype schritt, int y) {
    return reinterpret_cast<std::uint32_t*>(bits + schritt * y);
}

// Whether the four pixels from z on are all clear.
inline bool vierKlar(const std::uint32_t* z) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(z));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF;
#else
    return !(z[0] | z[1] | z[2] | z[3]);
#endif
}

} // namespace

void Ebene::weichzeichneWeiss(double radius) {
    beende();
    Weichzeichner::weichzeichneWeiss(bild_, radius * massstab_);
    wachse(Weichzeichner::reichweite(radius * massstab_));
}

void Ebene::maskiere(Qt::Orientation achse, double von, double bis, const QGradientStops& q) {
    beende();
    if (belegt_.isEmpty()) return;
    const Stopps stopps(q);
    const int w = bild_.width(), h = bild_.height();
    const bool waagrecht = achse == Qt::Horizontal;
    const int n = waagrecht ? w : h;
    const double anfang = waagrecht ? bereich_.left() : bereich_.top();
    std::vector<std::uint32_t> faktor(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double c = anfang + (i + 0.5) / massstab_;
        const double t = bis != von ? (c - von) / (bis - von) : 0.0;
        const double a = std::clamp(stopps.bei(t).a, 0.0, 1.0);
        faktor[std::size_t(i)] = std::uint32_t(std::lround(a * 256));
    }
    // Only the runs of columns (or the rows) the mask changes are touched.
    std::vector<std::pair<int, int>> laeufe;
    const int von0 = waagrecht ? belegt_.left() : belegt_.top();
    const int bis0 = waagrecht ? belegt_.right() : belegt_.bottom();
    for (int i = von0; i <= bis0; ++i) {
        if (faktor[std::size_t(i)] >= 256) continue;
        if (!laeufe.empty() && laeufe.back().second == i - 1)
            laeufe.back().second = i;
        else
            laeufe.push_back({i, i});
    }
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    const auto zeile = [&](int y, int xa, int xb, auto faktorBei) {
        std::uint32_t* z = zeileVon(bits, schritt, y);
        int x = xa;
        for (; x + 3 <= xb; x += 4) {
            if (vierKlar(z + x)) continue;
            for (int k = x; k < x + 4; ++k)
                if (z[k]) z[k] = skaliere(z[k], faktorBei(k));
        }
        for (; x <= xb; ++x)
            if (z[x]) z[x] = skaliere(z[x], faktorBei(x));
    };
    if (waagrecht) {
        for (int y = belegt_.top(); y <= belegt_.bottom(); ++y)
            for (const auto& [xa, xb] : laeufe)
                zeile(y, xa, xb, [&](int x) { return faktor[std::size_t(x)]; });
    } else {
        for (const auto& [ya, yb] : laeufe)
            for (int y = ya; y <= yb; ++y)
                zeile(y, belegt_.left(), belegt_.right(),
                      [&](int) { return faktor[std::size_t(y)]; });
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
        // A short segment (the usual piece of a dense polyline) is cheaper to walk over its
        // whole box than to cut exactly row by row: pixels beyond the capsule get nothing.
        const bool kurz = laenge2 <= 36.0f;
        for (int y = ya; y <= yb; ++y) {
            const float py = float(y) + 0.5f;
            float links = 1e9f, rechts = -1e9f;
            if (kurz) {
                links = std::min(ax, bx) - R;
                rechts = std::max(ax, bx) + R;
            } else {
                // The capsule is convex: its cut with this row is one interval, the hull of
                // the cuts of both end discs and of the band along the segment.
                for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
                    const float q = R2 - (py - cy) * (py - cy);
                    if (q > 0) {
                        const float s = std::sqrt(q);
                        links = std::min(links, cx - s);
                        rechts = std::max(rechts, cx + s);
                    }
                }
                // Points whose projection lies on the segment and whose distance from the
                // line is below R (a long segment has a length).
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
            std::uint8_t* zeile = &deckung[std::size_t(y) * std::size_t(w)];
            const float qy = py - ay;
#if defined(__SSE2__)
            // Four pixels at a time, with the very operations of one pixel at a time. The
            // last group's spare pixels get their true coverage too (nothing, or what the
            // segment gives them), so the piece takes them in.
            const int bisRund = std::min(w - 1, xa + ((xb - xa) | 3));
            stuecke.push_back({y, xa, bisRund});
            const __m128 quer = _mm_set1_ps(qy * dy);
            const __m128 vqy = _mm_set1_ps(qy);
            for (int x = xa; x <= bisRund; x += 4) {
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
                const __m128i ganz = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, voll), halb));
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ganz, ganz), ganz);
                if (x + 3 <= bisRund) {
                    std::int32_t alt;
                    std::memcpy(&alt, zeile + x, 4);
                    const std::int32_t neu =
                        _mm_cvtsi128_si32(_mm_max_epu8(bytes, _mm_cvtsi32_si128(alt)));
                    std::memcpy(zeile + x, &neu, 4);
                } else {
                    alignas(16) std::uint8_t werte[16];
                    _mm_store_si128(reinterpret_cast<__m128i*>(werte), bytes);
                    for (int k = 0; x + k <= bisRund; ++k)
                        zeile[x + k] = std::max(zeile[x + k], werte[k]);
                }
            }
#else
            stuecke.push_back({y, xa, xb});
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
    int links = w, rechts = -1, oben = h, unten = -1;
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    for (const Vorrat::Stueck& st : stuecke) {
        links = std::min(links, st.von);
        rechts = std::max(rechts, st.bis);
        oben = std::min(oben, st.y);
        unten = std::max(unten, st.y);
        std::uint32_t* z = zeileVon(bits, schritt, st.y);
        std::uint8_t* d = &deckung[std::size_t(st.y) * std::size_t(w)];
        for (int x = st.von; x <= st.bis; ++x) {
            const std::uint32_t c = d[x];
            if (!c) continue;
            d[x] = 0;
            const std::uint32_t px = z[x];
            if (!px) {
                z[x] = c * 0x01010101u;
                continue;
            }
            const std::uint32_t rest = 255 - c;
            std::uint32_t neu = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t kanal = (px >> (8 * k)) & 0xFF;
                neu |= std::min<std::uint32_t>(255, c + (kanal * rest + 127) / 255) << (8 * k);
            }
            z[x] = neu;
        }
    }
    if (rechts >= 0) belegt_ |= QRect(QPoint(links, oben), QPoint(rechts, unten));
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
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    for (int y = belegt_.top(); y <= belegt_.bottom(); ++y) {
        std::uint32_t* z = zeileVon(bits, schritt, y);
        const auto* m = reinterpret_cast<const std::uint32_t*>(maske.deckung.constScanLine(y));
        for (int x = belegt_.left(); x <= belegt_.right(); ++x) {
            const std::uint32_t a = m[x] >> 24;
            if (a == 255) continue;
            z[x] = a == 0 ? 0u : byteMal(z[x], a);
        }
    }
}

void Ebene::faerbe(double von, double bis, const QGradientStops& q) {
    beende();
    if (belegt_.isEmpty()) return;
    const Stopps stopps(q);
    const int w = bild_.width();
    struct Spalte {
        std::uint32_t r, g, b, a; // premultiplied colour, 0…256
    };
    std::vector<Spalte> spalten(static_cast<std::size_t>(w));
    for (int x = belegt_.left(); x <= belegt_.right(); ++x) {
        const double c = bereich_.left() + (x + 0.5) / massstab_;
        const Rgba f = stopps.bei(bis != von ? (c - von) / (bis - von) : 0.0);
        const double a = std::clamp(f.a, 0.0, 1.0);
        const auto k = [&](double v) {
            return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 256));
        };
        spalten[std::size_t(x)] = {k(f.r), k(f.g), k(f.b), std::uint32_t(std::lround(a * 256))};
    }
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    const auto pixel = [&](std::uint32_t* z, int x) {
        const std::uint32_t deckung = z[x] >> 24;
        if (!deckung) return;
        const Spalte& s = spalten[std::size_t(x)];
        z[x] = ((deckung * s.a >> 8) << 24) | ((deckung * s.r >> 8) << 16) |
               ((deckung * s.g >> 8) << 8) | (deckung * s.b >> 8);
    };
    for (int y = belegt_.top(); y <= belegt_.bottom(); ++y) {
        std::uint32_t* z = zeileVon(bits, schritt, y);
        int x = belegt_.left();
        for (; x + 3 <= belegt_.right(); x += 4) {
            if (vierKlar(z + x)) continue;
            for (int k = x; k < x + 4; ++k)
                pixel(z, k);
        }
        for (; x <= belegt_.right(); ++x)
            pixel(z, x);
    }
}

void Ebene::setzeAuf(QPainter& ziel, QPainter::CompositionMode modus, double deckkraft) {
    beende();
    if (belegt_.isEmpty() && modus == QPainter::CompositionMode_SourceOver) return;
    ziel.save();
    ziel.setCompositionMode(modus);
    ziel.setOpacity(ziel.opacity() * deckkraft);
    ziel.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt hands large scaled blends to its thread pool; for a frame's small layers the
    // hand-over costs more than the work. Bands of fewer rows stay on this thread.
    const QTransform t = ziel.deviceTransform();
    const double spaltenBreite = bereich_.width() / bild_.width();
    const double zeilenHoehe = bereich_.height() / bild_.height();
    // A composite over the clear rest changes nothing: only the occupied pixels (and, when
    // scaled, the one pixel around them that smooth scaling blends in) are drawn.
    const QRect quelle = modus == QPainter::CompositionMode_SourceOver ? belegt_ : bild_.rect();
    constexpr int band = 16;
    if (t.type() <= QTransform::TxScale && std::abs(massstab_ - pixelProPunkt(ziel)) < 1e-9) {
        // Pixels line up 1:1: bands of the image need no clip.
        for (int y = quelle.top(); y <= quelle.bottom(); y += 2 * band) {
            const int n = std::min(2 * band, quelle.bottom() + 1 - y);
            ziel.drawImage(QRectF(bereich_.left() + quelle.left() * spaltenBreite,
                                  bereich_.top() + y * zeilenHoehe, quelle.width() * spaltenBreite,
                                  n * zeilenHoehe),
                           bild_, QRectF(quelle.left(), y, quelle.width(), n));
        }
    } else if (const QRectF geraet = t.mapRect(
                   QRectF(bereich_.left() + (quelle.left() - 1) * spaltenBreite,
                          bereich_.top() + (quelle.top() - 1) * zeilenHoehe,
                          (quelle.width() + 2) * spaltenBreite, (quelle.height() + 2) * zeilenHoehe)
                       .intersected(bereich_));
               t.type() <= QTransform::TxScale && geraet.height() > band) {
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
