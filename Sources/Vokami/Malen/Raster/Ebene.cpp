#include "Vokami/Malen/Raster/Ebene.h"

#include "Vokami/Malen/Raster/LinienDeckung.h"
#include "Vokami/Malen/Raster/Pixelmathe.h"
#include "Vokami/Malen/Raster/Streifenbild.h"
#include "Vokami/Malen/Raster/Vektoreinheit.h"
#include "Vokami/Malen/Raster/Weichzeichner.h"
#include "Vokami/Malen/Raster/Widgetfaden.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Layers of the same sizes come and go every frame. Keeping a few of their buffers per
// thread spares the allocator (large images are mapped and unmapped each time, which costs
// more than painting them). Only reused memory, never content: each layer starts clear.
struct Vorrat {
    std::vector<QImage> bilder;
    std::vector<std::uint8_t> deckung;  // all zero between uses
    std::vector<std::uint64_t> bloecke; // all zero between uses
    std::vector<LinienDeckung::Strecke> strecken;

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

Ebene::Lage Ebene::lage(const QPainter& ziel, const QRectF& bereich, double aufloesung) {
    Lage l{bereich, pixelProPunkt(ziel) * aufloesung, {}, std::nullopt};
    // Widen the area to whole device pixels of the target (for scaling and moving
    // transforms), so a full-resolution layer is composited without resampling.
    const QTransform t = ziel.deviceTransform();
    if (t.type() <= QTransform::TxScale && aufloesung == 1.0) {
        const QRect geraet = t.mapRect(bereich).toAlignedRect();
        l.bereich = t.inverted().mapRect(QRectF(geraet));
        l.ecke = geraet.topLeft();
    }
    l.groesse = QSize(std::max(1, int(std::ceil(l.bereich.width() * l.massstab - 1e-6))),
                      std::max(1, int(std::ceil(l.bereich.height() * l.massstab - 1e-6))));
    return l;
}

Ebene::Ebene(const QPainter& ziel, const QRectF& bereich, double aufloesung) {
    const Lage l = lage(ziel, bereich, aufloesung);
    bereich_ = l.bereich;
    massstab_ = l.massstab;
    bild_ = vorrat().nimm(l.groesse);
    bild_.fill(Qt::transparent);
}

Ebene::~Ebene() {
    maler_.reset();
    vorrat().gib(std::move(bild_));
}

QPainter& Ebene::maler() {
    belegt_ = bild_.rect(); // a painter may draw anywhere
    nurLinien_ = false;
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
    // Every step after painting runs our own pixel loops.
    Vektoreinheit::raeume();
}

void Ebene::weichzeichne(double radius) {
    beende();
    // What the blur reached is all a composite has to cover: a glow around a small shape
    // in a wide layer leaves most of it clear.
    const QRect erreicht = Weichzeichner::weichzeichne(bild_, radius * massstab_);
    nurLinien_ = false;
    wachse(Weichzeichner::reichweite(radius * massstab_));
    belegt_ = belegt_.intersected(erreicht);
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

// A row of an image, without the detach check scanLine() makes on every call.
inline std::uint32_t* zeileVon(std::uint8_t* bits, qsizetype schritt, int y) {
    return reinterpret_cast<std::uint32_t*>(bits + schritt * y);
}

// Whether the sixteen coverage bytes from d on are all zero.
inline bool sechzehnKlar(const std::uint8_t* d) {
    std::uint64_t a, b;
    std::memcpy(&a, d, 8);
    std::memcpy(&b, d + 8, 8);
    return !(a | b);
}

// White at coverage c (1…255) over a premultiplied pixel: c + p·(1 − c) in every channel.
inline std::uint32_t weissUeber(std::uint32_t px, std::uint32_t c) {
    if (!px) return c * 0x01010101u;
    const std::uint32_t rest = 255 - c;
    const auto kanal = [&](std::uint32_t k) {
        return std::min<std::uint32_t>(255, c + (k * rest + 127) / 255);
    };
    // A layer of lines alone is grey: one channel's result serves all four.
    if (px == (px & 0xFFu) * 0x01010101u) return kanal(px & 0xFFu) * 0x01010101u;
    std::uint32_t neu = 0;
    for (int k = 0; k < 4; ++k)
        neu |= kanal((px >> (8 * k)) & 0xFFu) << (8 * k);
    return neu;
}

// Whether the four pixels from z on are all clear.
inline bool vierKlar(const std::uint32_t* z) {
    return !(z[0] | z[1] | z[2] | z[3]);
}

} // namespace

void Ebene::maskiere(Qt::Orientation achse, double von, double bis, const QGradientStops& q) {
    beende();
    if (belegt_.isEmpty()) return;
    const Stopps stopps(q);
    const int w = bild_.width(), h = bild_.height();
    const bool waagrecht = achse == Qt::Horizontal;
    const int n = waagrecht ? w : h;
    const double anfang = waagrecht ? bereich_.left() : bereich_.top();
    // Only the occupied rows or columns are masked: the factors of the others are not needed.
    const int von0 = waagrecht ? belegt_.left() : belegt_.top();
    const int bis0 = waagrecht ? belegt_.right() : belegt_.bottom();
    std::vector<std::uint32_t> faktor(static_cast<std::size_t>(n));
    for (int i = von0; i <= bis0; ++i) {
        const double c = anfang + (i + 0.5) / massstab_;
        const double t = bis != von ? (c - von) / (bis - von) : 0.0;
        const double a = std::clamp(stopps.bei(t).a, 0.0, 1.0);
        faktor[std::size_t(i)] = std::uint32_t(a * 256 + 0.5);
    }
    // Only the runs of columns (or the rows) the mask changes are touched.
    std::vector<std::pair<int, int>> laeufe;
    for (int i = von0; i <= bis0; ++i) {
        if (faktor[std::size_t(i)] >= 256) continue;
        if (!laeufe.empty() && laeufe.back().second == i - 1)
            laeufe.back().second = i;
        else
            laeufe.push_back({i, i});
    }
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    // A clear pixel stays clear under any factor, so blocks of clear pixels are skipped.
    const auto zeile = [&](int y, int xa, int xb, auto faktorBei) {
        std::uint32_t* z = zeileVon(bits, schritt, y);
        int x = xa;
        for (; x + 3 <= xb; x += 4) {
            if (vierKlar(z + x)) continue;
            for (int k = x; k < x + 4; ++k)
                z[k] = skaliere(z[k], faktorBei(k));
        }
        for (; x <= xb; ++x)
            if (z[x]) z[x] = skaliere(z[x], faktorBei(x));
    };
    if (waagrecht) {
        const auto faktorBei = [&](int x) { return faktor[std::size_t(x)]; };
        for (int y = belegt_.top(); y <= belegt_.bottom(); ++y)
            for (const auto& [xa, xb] : laeufe)
                zeile(y, xa, xb, faktorBei);
    } else {
        for (const auto& [ya, yb] : laeufe) {
            for (int y = ya; y <= yb; ++y) {
                const std::uint32_t f = faktor[std::size_t(y)];
                zeile(y, belegt_.left(), belegt_.right(), [f](int) { return f; });
            }
        }
    }
}

namespace {

// The polyline's coverage in the thread's buffer, for an area of w × h pixels whose top left
// is canvas point ursprung, massstab pixels a point. The blocks it touched are marked; whoever
// reads them clears them and their bytes.
LinienDeckung::Flaeche deckeLinie(const QPolygonF& punkte, double breite, bool geschlossen,
                                  QPointF ursprung, double massstab, int w, int h) {
    Vorrat& v = vorrat();
    // Points closer than a pixel add nothing visible at this resolution: skip them.
    const double naehe = 1.0 / (massstab * massstab);
    const auto inPixeln = [&](QPointF a) { return (a - ursprung) * massstab; };
    v.strecken.clear();
    const auto strecke = [&](QPointF a, QPointF b) {
        a = inPixeln(a);
        b = inPixeln(b);
        v.strecken.push_back({float(a.x()), float(a.y()), float(b.x()), float(b.y())});
    };
    QPointF vorher = punkte.first();
    for (qsizetype i = 1; i < punkte.size(); ++i) {
        const QPointF d = punkte[i] - vorher;
        if (i + 1 < punkte.size() && QPointF::dotProduct(d, d) < naehe) continue;
        strecke(vorher, punkte[i]);
        vorher = punkte[i];
    }
    if (geschlossen) strecke(punkte.last(), punkte.first());

    // Kept zero between calls: only the touched blocks are cleared after use.
    const int schritt = LinienDeckung::schrittFuer(w);
    const int woerter = LinienDeckung::woerterFuer(schritt);
    const std::size_t noetig = std::size_t(schritt) * std::size_t(h) + 16;
    if (v.deckung.size() < noetig) v.deckung.assign(noetig, 0);
    const std::size_t wortZahl = std::size_t(woerter) * std::size_t(h);
    if (v.bloecke.size() < wortZahl) v.bloecke.assign(wortZahl, 0);
    LinienDeckung::Flaeche flaeche{v.deckung.data(), schritt, w, h, v.bloecke.data(), woerter};
    LinienDeckung::decke(v.strecken, breite * massstab / 2, flaeche);
    return flaeche;
}

} // namespace

void Ebene::linie(const QPolygonF& punkte, double breite, bool geschlossen) {
    beende();
    const int w = bild_.width(), h = bild_.height();
    if (punkte.size() < 2 || !(breite > 0)) return;
    const LinienDeckung::Flaeche flaeche =
        deckeLinie(punkte, breite, geschlossen, bereich_.topLeft(), massstab_, w, h);
    const int schritt = flaeche.schritt, woerter = flaeche.woerter;
    const std::size_t wortZahl = std::size_t(woerter) * std::size_t(h);
    if (nurLinien_ && linienBloecke_.empty()) linienBloecke_.assign(wortZahl, 0);

    // White over what is there: a + c·(1 − a) in every premultiplied channel.
    int links = w, rechts = -1, oben = h, unten = -1;
    std::uint8_t* bits = bild_.bits();
    const qsizetype bildSchritt = bild_.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        std::uint32_t* z = zeileVon(bits, bildSchritt, y);
        std::uint8_t* d = flaeche.deckung + std::size_t(y) * std::size_t(schritt);
        std::uint64_t* zeilenBloecke = flaeche.bloecke + std::size_t(y) * std::size_t(woerter);
        int erstes = w, letztes = -1;
        for (int j = 0; j < woerter; ++j) {
            std::uint64_t offen = zeilenBloecke[j];
            if (!offen) continue;
            zeilenBloecke[j] = 0;
            if (nurLinien_) linienBloecke_[std::size_t(y) * std::size_t(woerter) + j] |= offen;
            LinienDeckung::jederBlock(offen, j, [&](int anfang) {
                // Most of a block is clear where a line only grazes it.
                if (sechzehnKlar(d + anfang)) return;
                const int ende = std::min(anfang + LinienDeckung::blockBytes, w);
                for (int x = anfang; x < ende; ++x) {
                    const std::uint32_t c = d[x];
                    if (!c) continue;
                    erstes = std::min(erstes, x);
                    letztes = std::max(letztes, x);
                    z[x] = weissUeber(z[x], c);
                }
                std::memset(d + anfang, 0, LinienDeckung::blockBytes);
            });
        }
        if (letztes >= 0) {
            links = std::min(links, erstes);
            rechts = std::max(rechts, letztes);
            oben = std::min(oben, y);
            unten = y;
        }
    }
    if (rechts >= links) belegt_ |= QRect(QPoint(links, oben), QPoint(rechts, unten));
}

void Ebene::scheibe(QPointF mitte, double r, const Scheibe::Farben& farben, bool plus,
                    double deckkraft) {
    beende();
    nurLinien_ = false;
    const QPointF m = (mitte - bereich_.topLeft()) * massstab_;
    const double rp = r * massstab_;
    Scheibe::ellipse(bild_, m, rp, rp, farben, plus, deckkraft);
    const QRect erreicht(QPoint(int(std::floor(m.x() - rp - 1)), int(std::floor(m.y() - rp - 1))),
                         QPoint(int(std::ceil(m.x() + rp + 1)), int(std::ceil(m.y() + rp + 1))));
    belegt_ |= erreicht.intersected(bild_.rect());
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
        maske.laeufe.clear();
        maske.ersterLauf.assign(std::size_t(bild_.height()) + 1, 0);
        for (int y = 0; y < bild_.height(); ++y) {
            maske.ersterLauf[std::size_t(y)] = int(maske.laeufe.size());
            const auto* m = reinterpret_cast<const std::uint32_t*>(maske.deckung.constScanLine(y));
            for (int x = 0; x < bild_.width(); ++x) {
                if (m[x] >> 24 == 255) continue;
                const int anfang = x;
                while (x + 1 < bild_.width() && m[x + 1] >> 24 != 255)
                    ++x;
                maske.laeufe.push_back({anfang, x});
            }
        }
        maske.ersterLauf.back() = int(maske.laeufe.size());
    }
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    for (int y = belegt_.top(); y <= belegt_.bottom(); ++y) {
        std::uint32_t* z = zeileVon(bits, schritt, y);
        const auto* m = reinterpret_cast<const std::uint32_t*>(maske.deckung.constScanLine(y));
        for (int i = maske.ersterLauf[std::size_t(y)]; i < maske.ersterLauf[std::size_t(y) + 1];
             ++i) {
            const auto [von, bis] = maske.laeufe[std::size_t(i)];
            for (int x = std::max(von, belegt_.left()); x <= std::min(bis, belegt_.right()); ++x) {
                const std::uint32_t a = m[x] >> 24;
                z[x] = a == 0 ? 0u : Pixelmathe::byteMal(z[x], a);
            }
        }
    }
}

namespace {

// A column's premultiplied colour as factors 0…256, in the pixel's byte order (blue first):
// four pixels take two vector multiplies.
using Spalte = std::array<std::uint16_t, 4>;

// The colours of columns x0…x1 of an area whose left edge is canvas x links, massstab pixels
// a point, from a horizontal gradient running from x = von to x = bis; indexed by column.
std::vector<Spalte> spaltenFarben(const QGradientStops& q, double von, double bis, double links,
                                  double massstab, int x0, int x1, int breite) {
    const Stopps stopps(q);
    std::vector<Spalte> spalten(static_cast<std::size_t>(breite));
    // Every column of every layer coloured, each frame: rounding of values that are never
    // negative by adding a half, not by the library's general rounding.
    for (int x = x0; x <= x1; ++x) {
        const double c = links + (x + 0.5) / massstab;
        const Rgba f = stopps.bei(bis != von ? (c - von) / (bis - von) : 0.0);
        const double a = std::clamp(f.a, 0.0, 1.0);
        const auto k = [&](double v) {
            return std::uint16_t(std::clamp(v, 0.0, 1.0) * a * 256 + 0.5);
        };
        spalten[std::size_t(x)] = {k(f.b), k(f.g), k(f.r), std::uint16_t(a * 256 + 0.5)};
    }
    return spalten;
}

// White at coverage deckung (0…255) in a column's colour.
inline std::uint32_t gefaerbt(std::uint32_t deckung, const Spalte& s) {
    return ((deckung * s[3] >> 8) << 24) | ((deckung * s[2] >> 8) << 16) |
           ((deckung * s[1] >> 8) << 8) | (deckung * s[0] >> 8);
}

} // namespace

void Ebene::faerbe(double von, double bis, const QGradientStops& q) {
    beende();
    if (belegt_.isEmpty()) return;
    const int w = bild_.width();
    const std::vector<Spalte> spalten =
        spaltenFarben(q, von, bis, bereich_.left(), massstab_, belegt_.left(), belegt_.right(), w);
    std::uint8_t* bits = bild_.bits();
    const qsizetype schritt = bild_.bytesPerLine();
    const auto pixel = [&](std::uint32_t* z, int x) {
        const std::uint32_t deckung = z[x] >> 24;
        if (deckung) z[x] = gefaerbt(deckung, spalten[std::size_t(x)]);
    };
    const auto strecke = [&](std::uint32_t* z, int anfang, int ende) {
        int x = anfang;
        for (; x + 3 <= ende; x += 4) {
            if (vierKlar(z + x)) continue;
#if defined(__SSE2__)
            // Each pixel's coverage (its alpha) in all four of its lanes, times the factors.
            auto* p = reinterpret_cast<__m128i*>(z + x);
            const __m128i px = _mm_loadu_si128(p);
            const __m128i null = _mm_setzero_si128();
            const __m128i lo = Pixelmathe::Vier::alphas(_mm_unpacklo_epi8(px, null));
            const __m128i hi = Pixelmathe::Vier::alphas(_mm_unpackhi_epi8(px, null));
            const __m128i fLo =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(&spalten[std::size_t(x)]));
            const __m128i fHi =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(&spalten[std::size_t(x) + 2]));
            _mm_storeu_si128(p, _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(lo, fLo), 8),
                                                 _mm_srli_epi16(_mm_mullo_epi16(hi, fHi), 8)));
#else
            for (int k = x; k < x + 4; ++k)
                pixel(z, k);
#endif
        }
        for (; x <= ende; ++x)
            pixel(z, x);
    };
    // With only lines drawn (belegt_ is not empty, so they drew), their marks are there.
    const int woerter = LinienDeckung::woerterFuer(LinienDeckung::schrittFuer(w));
    for (int y = belegt_.top(); y <= belegt_.bottom(); ++y) {
        std::uint32_t* z = zeileVon(bits, schritt, y);
        if (!nurLinien_) {
            strecke(z, belegt_.left(), belegt_.right());
            continue;
        }
        for (int j = 0; j < woerter; ++j)
            LinienDeckung::jederBlock(
                linienBloecke_[std::size_t(y) * std::size_t(woerter) + std::size_t(j)], j,
                [&](int anfang) {
                    strecke(z, std::max(anfang, belegt_.left()),
                            std::min(anfang + LinienDeckung::blockBytes - 1, belegt_.right()));
                });
    }
}

void Ebene::setzeAuf(QPainter& ziel, QPainter::CompositionMode modus, double deckkraft) {
    Widgetfaden::pruefe(ziel);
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
    } else {
        // Scaled: only the device rows of the occupied part and its one-pixel rim.
        const QRectF geraet = t.mapRect(
            QRectF(bereich_.left() + (quelle.left() - 1) * spaltenBreite,
                   bereich_.top() + (quelle.top() - 1) * zeilenHoehe,
                   (quelle.width() + 2) * spaltenBreite, (quelle.height() + 2) * zeilenHoehe)
                .intersected(bereich_));
        if (modus != QPainter::CompositionMode_SourceOver) {
            Streifenbild::zeichne(ziel, bereich_, bild_, geraet);
            ziel.restore();
            return;
        }
        // A glow around thin lines leaves most of a wide layer clear: only the device
        // pixels near what it holds are blended.
        std::vector<std::pair<int, int>> spannen(std::size_t(bild_.height()), {bild_.width(), -1});
        for (int y = quelle.top(); y <= quelle.bottom(); ++y) {
            const auto* z = reinterpret_cast<const std::uint32_t*>(bild_.constScanLine(y));
            int links = quelle.left();
            while (links <= quelle.right() && !z[links])
                ++links;
            if (links > quelle.right()) continue;
            int rechts = quelle.right();
            while (!z[rechts])
                --rechts;
            spannen[std::size_t(y)] = {links, rechts};
        }
        Streifenbild::zeichne(ziel, bereich_, bild_, geraet, spannen);
    }
    ziel.restore();
}

bool Ebene::linieDirekt(QPainter& ziel, const QPolygonF& punkte, double breite, bool geschlossen,
                        double von, double bis, const QGradientStops& stopps) {
    // At full opacity and the same scale both ways a fresh full-resolution layer lines up
    // with the target's pixels and goes on 1:1: each pixel here is what that gives.
    const QTransform t = ziel.deviceTransform();
    if (!Scheibe::kannDirekt(ziel) || ziel.opacity() != 1.0 || t.m11() != t.m22() || !(t.m11() > 0))
        return false;
    if (punkte.size() < 2 || !(breite > 0)) return true;
    // The painter may have painted just now; the loops below are our own.
    Vektoreinheit::raeume();
    const double rand = breite / 2 + 1;
    const Lage l = lage(ziel, punkte.boundingRect().adjusted(-rand, -rand, rand, rand), 1.0);
    if (!l.ecke) return false;
    const int w = l.groesse.width(), h = l.groesse.height();
    const LinienDeckung::Flaeche flaeche =
        deckeLinie(punkte, breite, geschlossen, l.bereich.topLeft(), l.massstab, w, h);
    // The area may reach past the image's edges.
    auto& bild = *static_cast<QImage*>(ziel.device());
    const QPoint ecke = *l.ecke;
    const int x0 = std::max(0, -ecke.x()), x1 = std::min(w - 1, bild.width() - 1 - ecke.x());
    const std::vector<Spalte> spalten =
        spaltenFarben(stopps, von, bis, l.bereich.left(), l.massstab, x0, x1, w);
    const bool plus = ziel.compositionMode() == QPainter::CompositionMode_Plus;
    std::uint8_t* bits = bild.bits();
    const qsizetype bildSchritt = bild.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const int zielY = ecke.y() + y;
        const bool drin = zielY >= 0 && zielY < bild.height();
        std::uint32_t* z = drin ? zeileVon(bits, bildSchritt, zielY) : nullptr;
        std::uint8_t* d = flaeche.deckung + std::size_t(y) * std::size_t(flaeche.schritt);
        std::uint64_t* zeilenBloecke =
            flaeche.bloecke + std::size_t(y) * std::size_t(flaeche.woerter);
        for (int j = 0; j < flaeche.woerter; ++j) {
            const std::uint64_t offen = zeilenBloecke[j];
            if (!offen) continue;
            zeilenBloecke[j] = 0;
            LinienDeckung::jederBlock(offen, j, [&](int anfang) {
                if (drin && !sechzehnKlar(d + anfang)) {
                    const int ende = std::min({anfang + LinienDeckung::blockBytes, w, x1 + 1});
                    for (int x = std::max(anfang, x0); x < ende; ++x)
                        if (d[x])
                            Pixelmathe::mische(z[ecke.x() + x],
                                               gefaerbt(d[x], spalten[std::size_t(x)]), 255, plus);
                }
                std::memset(d + anfang, 0, LinienDeckung::blockBytes);
            });
        }
    }
    return true;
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
