#include "Vokami/Malen/Strichflaeche.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// How far a chord of a round part may fall inside the circle, in pixels: far below what a
// pixel's coverage shows.
constexpr double sehnenToleranz = 0.01;

// Beyond this many cells the line is not one the HUD draws; the painter takes it.
constexpr long long hoechstensZellen = 1 << 24;

// Whether the raster engine's stroker goes the long way round a join's arc: it does where
// the arc from angle von over winkel (screen angles, y down; |winkel| < 2π) takes in the
// upward direction, counting its lower end but not its upper. That arc then circles the
// joint once more than it needs, and the pixels at the joint's rim get that disc again.
bool umDieRunde(double von, double winkel) {
    const double lo = std::min(von, von + winkel), hi = std::max(von, von + winkel);
    const double oben = -pi / 2 + 2 * pi * std::ceil((lo + pi / 2) / (2 * pi));
    return oben < hi;
}

// Whether the segments a0–a1 and b0–b1 cross within both.
bool schneiden(QPointF a0, QPointF a1, QPointF b0, QPointF b1) {
    const QPointF r = a1 - a0, s = b1 - b0, d = b0 - a0;
    const double n = r.x() * s.y() - r.y() * s.x();
    if (n == 0) return false;
    const double t = (d.x() * s.y() - d.y() * s.x()) / n, u = (d.x() * r.y() - d.y() * r.x()) / n;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

QPointF normale(QPointF von, QPointF bis) {
    const double dx = bis.x() - von.x(), dy = bis.y() - von.y();
    const double l = std::hypot(dx, dy);
    return {-dy / l, dx / l};
}

// Whether every join is one whose outline is known: a bend of more than a right angle, or
// one whose pieces cross on its inner side. Around a gentle bend between pieces shorter
// than that, the raster engine's stroker builds its inner side otherwise.
bool nurBekannteGelenke(const std::vector<QPointF>& p, double r, bool geschlossen) {
    const std::size_t n = p.size();
    const std::size_t gelenke = geschlossen ? n : n - 2;
    for (std::size_t k = 0; k < gelenke; ++k) {
        const QPointF a = p[k], q = p[(k + 1) % n], b = p[(k + 2) % n];
        const QPointF n0 = normale(a, q), n1 = normale(q, b);
        const QPointF d0(n0.y(), -n0.x()), d1(n1.y(), -n1.x());
        const double kreuz = d0.x() * d1.y() - d0.y() * d1.x();
        const double skalar = d0.x() * d1.x() + d0.y() * d1.y();
        // Among pieces shorter than half the width its inner sides differ again.
        if (std::hypot(q.x() - a.x(), q.y() - a.y()) < r) return false;
        if (skalar < 0 || kreuz == 0) continue;
        const double s = kreuz > 0 ? r : -r; // the inner side
        if (!schneiden(a + n0 * s, q + n0 * s, q + n1 * s, b + n1 * s)) return false;
    }
    return true;
}

} // namespace

Strichflaeche::Huelle Strichflaeche::huelle(std::span<const QPointF> punkte) {
    Huelle h{punkte[0].x(), punkte[0].x(), punkte[0].y(), punkte[0].y()};
    for (const QPointF& q : punkte) {
        h.minX = std::min(h.minX, q.x());
        h.maxX = std::max(h.maxX, q.x());
        h.minY = std::min(h.minY, q.y());
        h.maxY = std::max(h.maxY, q.y());
    }
    return h;
}

bool Strichflaeche::decke(std::span<const QPointF> punkte, double radius, bool geschlossen,
                          int hoehe) {
    laeufe_.clear();
    // A closed line's closing join the raster engine's stroker builds its own way.
    if (geschlossen || !(radius > 0) || !std::isfinite(radius)) return false;
    // Points that coincide add no segment and no join.
    thread_local std::vector<QPointF> p;
    p.clear();
    for (const QPointF& q : punkte) {
        if (!std::isfinite(q.x()) || !std::isfinite(q.y())) return false;
        if (!p.empty() && std::hypot(q.x() - p.back().x(), q.y() - p.back().y()) < 1e-6) continue;
        p.push_back(q);
    }
    if (geschlossen && p.size() > 2 &&
        std::hypot(p.front().x() - p.back().x(), p.front().y() - p.back().y()) < 1e-6)
        p.pop_back();
    if (p.size() < 2) return false;
    if (!nurBekannteGelenke(p, radius, geschlossen)) return false;
    if (!bereite(p, radius, hoehe)) return false;
    if (hoehe_ == 0) return true;
    radius_ = radius;

    // One side of the line forward, then the other as the first side of the line backward;
    // an open line goes round both ends in one outline, a closed one is two loops.
    const std::size_t n = p.size();
    p.resize(2 * n);
    std::reverse_copy(p.begin(), p.begin() + std::ptrdiff_t(n), p.begin() + std::ptrdiff_t(n));
    const std::span<const QPointF> vor(p.data(), n), zurueck(p.data() + n, n);
    hatStift_ = false;
    seite(vor, geschlossen);
    const QPointF anfang = p[0] + normale(p[0], p[1]) * radius_;
    if (geschlossen) hatStift_ = false;
    seite(zurueck, geschlossen);
    if (!geschlossen) zuPunkt(anfang);
    sammle();
    return true;
}

bool Strichflaeche::fuelle(std::span<const QPointF> punkte, std::span<const std::size_t> enden,
                           int hoehe) {
    laeufe_.clear();
    for (const QPointF& q : punkte)
        if (!std::isfinite(q.x()) || !std::isfinite(q.y())) return false;
    if (punkte.size() < 3) return true; // no area
    if (!bereite(punkte, 0, hoehe)) return false;
    if (hoehe_ == 0) return true;
    std::size_t anfang = 0;
    for (const std::size_t ende : enden) {
        if (ende > punkte.size() || ende <= anfang) continue;
        stift_ = punkte[anfang];
        for (std::size_t i = anfang + 1; i < ende; ++i)
            zuPunkt(punkte[i]);
        zuPunkt(punkte[anfang]);
        anfang = ende;
    }
    sammle();
    return true;
}

bool Strichflaeche::bereite(std::span<const QPointF> punkte, double rand, int hoehe) {
    const auto [minX, maxX, minY, maxY] = huelle(punkte);
    const double xa = std::floor(minX - rand) - 1, xb = std::ceil(maxX + rand) + 1;
    const double ya = std::max(0.0, std::floor(minY - rand) - 1),
                 yb = std::min(double(hoehe) - 1, std::ceil(maxY + rand) + 1);
    if ((xb - xa + 1) * std::max(1.0, yb - ya + 1) > double(hoechstensZellen)) return false;
    hoehe_ = 0;
    if (ya > yb) return true; // above or below the image
    x0_ = int(xa);
    y0_ = int(ya);
    breite_ = int(xb - xa) + 1;
    hoehe_ = int(yb - ya) + 1;
    woerter_ = (breite_ + 63) / 64;
    const std::size_t zellen = std::size_t(breite_) * std::size_t(hoehe_);
    if (flaeche_.size() < zellen) {
        flaeche_.resize(zellen, 0.0f);
        decke_.resize(zellen, 0.0f);
    }
    if (belegt_.size() < std::size_t(woerter_) * std::size_t(hoehe_))
        belegt_.resize(std::size_t(woerter_) * std::size_t(hoehe_), 0);
    return true;
}

void Strichflaeche::seite(std::span<const QPointF> p, bool geschlossen) {
    const std::size_t n = p.size();
    const std::size_t strecken = geschlossen ? n : n - 1;
    const auto punkt = [&](std::size_t i) { return p[i % n]; };
    QPointF nv = normale(p[0], p[1]);
    const QPointF anfang = p[0] + nv * radius_;
    if (!hatStift_) {
        stift_ = anfang;
        hatStift_ = true;
    } else {
        zuPunkt(anfang);
    }
    for (std::size_t k = 0; k < strecken; ++k) {
        const QPointF q = punkt(k + 1);
        zuPunkt(q + nv * radius_);
        if (!geschlossen && k + 1 == strecken) {
            // Round cap: half a turn about the end, through the direction of travel.
            bogen(q, std::atan2(nv.y(), nv.x()), -pi);
            zuPunkt(q - nv * radius_);
            break;
        }
        const QPointF nn = normale(q, punkt(k + 2));
        const QPointF d0(nv.y(), -nv.x()), d1(nn.y(), -nn.x());
        const double kreuz = d0.x() * d1.y() - d0.y() * d1.x();
        const double skalar = d0.x() * d1.x() + d0.y() * d1.y();
        if (kreuz > 0) {
            // The inner side of the turn: through the joint, which the other pieces cover.
            zuPunkt(q);
        } else if (kreuz < 0 || skalar < 0) {
            // The outer side: an arc about the joint.
            const double von = std::atan2(nv.y(), nv.x());
            const double winkel = kreuz < 0 ? std::atan2(kreuz, skalar) : -pi;
            bogen(q, von, umDieRunde(von, winkel) ? -2 * pi - winkel : winkel);
        }
        zuPunkt(q + nn * radius_);
        nv = nn;
    }
    if (geschlossen) zuPunkt(anfang);
}

void Strichflaeche::bogen(QPointF mitte, double von, double winkel) {
    const double schritt =
        radius_ > sehnenToleranz ? 2 * std::acos(1 - sehnenToleranz / radius_) : pi;
    const int sehnen = std::max(1, int(std::ceil(std::abs(winkel) / schritt)));
    for (int i = 1; i < sehnen; ++i) {
        const double w = von + winkel * i / sehnen;
        zuPunkt(mitte + QPointF(std::cos(w), std::sin(w)) * radius_);
    }
}

void Strichflaeche::zuPunkt(QPointF q) {
    kante(stift_, q);
    stift_ = q;
}

void Strichflaeche::kante(QPointF a, QPointF b) {
    const double ax = a.x() - x0_, ay = a.y() - y0_, bx = b.x() - x0_, by = b.y() - y0_;
    if (ay == by) return;
    const double richtung = by > ay ? 1 : -1;
    const double oben = std::min(ay, by), unten = std::max(ay, by);
    const double steigung = (bx - ax) / (by - ay);
    const int j0 = std::max(0, int(std::floor(oben))),
              j1 = std::min(hoehe_ - 1, int(std::ceil(unten)) - 1);
    for (int j = j0; j <= j1; ++j) {
        const double y1 = std::max(oben, double(j)), y2 = std::min(unten, double(j + 1));
        if (y2 <= y1) continue;
        zeilenStueck(j, ax + (y1 - ay) * steigung, ax + (y2 - ay) * steigung, (y2 - y1) * richtung);
    }
}

// A piece of an edge within row y, from xa to xb, dy high (signed by its direction). Each
// cell keeps the edges' height in it (what the cells to its right see) and the signed area
// they bound on the cell's right.
void Strichflaeche::zeilenStueck(int y, double xa, double xb, double dy) {
    if (xa > xb) std::swap(xa, xb);
    const auto zelle = [&](int i, double h, double mitteX) {
        i = std::clamp(i, 0, breite_ - 1);
        const std::size_t k = std::size_t(y) * std::size_t(breite_) + std::size_t(i);
        flaeche_[k] += float(h * (1 - (mitteX - i)));
        decke_[k] += float(h);
        belegt_[std::size_t(y) * std::size_t(woerter_) + std::size_t(i / 64)] |= std::uint64_t(1)
                                                                                 << (i % 64);
    };
    const int i0 = int(std::floor(xa)), i1 = int(std::floor(xb));
    if (i0 == i1 || xb - xa < 1e-12) {
        zelle(i0, dy, (xa + xb) / 2);
        return;
    }
    const double proX = dy / (xb - xa);
    double u = xa;
    for (int i = i0; i <= i1; ++i) {
        const double v = std::min(xb, double(i + 1));
        if (v > u) zelle(i, proX * (v - u), (u + v) / 2);
        u = v;
    }
}

// Walks each row's touched cells left to right: a cell's coverage is the winding of what
// lies left of it plus its own area; between cells the winding holds.
void Strichflaeche::sammle() {
    for (int j = 0; j < hoehe_; ++j) {
        double winding = 0;
        int frei = 0; // first cell not yet emitted
        std::uint64_t* wort = &belegt_[std::size_t(j) * std::size_t(woerter_)];
        float* flaeche = &flaeche_[std::size_t(j) * std::size_t(breite_)];
        float* decke = &decke_[std::size_t(j) * std::size_t(breite_)];
        for (int w = 0; w < woerter_; ++w)
            while (wort[w]) {
                const int i = w * 64 + std::countr_zero(wort[w]);
                wort[w] &= wort[w] - 1;
                if (i > frei && std::abs(winding) > 1e-6)
                    laeufe_.push_back(
                        {j + y0_, frei + x0_, i - frei, float(std::min(std::abs(winding), 1.0))});
                const double wert = std::min(std::abs(winding + flaeche[i]), 1.0);
                if (wert > 1e-6) laeufe_.push_back({j + y0_, i + x0_, 1, float(wert)});
                winding += decke[i];
                flaeche[i] = 0;
                decke[i] = 0;
                frei = i + 1;
            }
    }
}
