#include "Vokami/Overlays/HUD/EnergyViz.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Malen/Zwischenbild.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <numbers>

using Farben::mitDeckkraft;

namespace {

// What every point of a frame shares: width, centre, wave amplitude and ring radius.
struct Rahmen {
    double w, cx, cy, A, R;
};

Rahmen rahmen(QSizeF g, double level, double t) {
    const double w = g.width(), h = g.height();
    const double m = h < w ? h : w;
    const double L = std::pow(level, 0.85);
    return {w, w * 0.5, h * 0.5, 58 * L + 4 * (0.5 + 0.5 * std::sin(1.6 * t)) + 6, m * 0.5 - 14};
}

} // namespace

QPointF EnergyViz::punkt(QSizeF g, int i, int j) const {
    const auto [w, cx, cy, A, R] = rahmen(g, level, t);
    const Lage& lage = lagen[i];
    const double rot = 0.5 * t * lage.dir;
    const double Ri = R - 4 * i;
    const double u = j / double(punkte - 1);
    const double xw = w * u;
    const double e = j == 0 ? 0.0 : std::pow(std::sin(std::numbers::pi * u), 1.4);
    const double yw =
        cy + e * (lage.mult * (A * std::sin(lage.ph + t * lage.speed + lage.freq * xw)));
    const double a = rot + 2 * std::numbers::pi * u;
    const double r = Ri + 1.6 * std::sin(0.4 * t + 5 * a) + 3.4 * std::sin(3 * a - 0.6 * t) +
                     6 * std::sin(0.9 * t + 2 * a + i);
    const double xr = cx + r * std::cos(a), yr = cy + r * std::sin(a);
    return {xw + progress * (xr - xw), yw + progress * (yr - yw)};
}

EnergyViz::Linien EnergyViz::linien(QSizeF g) const {
    // punkt() for all points, with what the points share worked out once; the wave's
    // envelope depends on the point's index alone. A pure wave or ring skips the other.
    static const std::array<double, punkte> huelle = [] {
        std::array<double, punkte> e{};
        for (int j = 1; j < punkte; ++j)
            e[std::size_t(j)] =
                std::pow(std::sin(std::numbers::pi * (j / double(punkte - 1))), 1.4);
        return e;
    }();
    const auto [w, cx, cy, A, R] = rahmen(g, level, t);
    const bool welle = progress != 1, ring = progress != 0;
    // Every angle below grows by the same step from point to point, so each sine turns as a
    // unit vector rotated once per point instead of being evaluated afresh.
    struct Zeiger {
        double c, s, dc, ds;
        Zeiger(double start, double schritt)
            : c(std::cos(start))
            , s(std::sin(start))
            , dc(std::cos(schritt))
            , ds(std::sin(schritt)) {}
        void weiter() {
            const double n = c * dc - s * ds;
            s = s * dc + c * ds;
            c = n;
        }
    };
    constexpr double schritt = 2 * std::numbers::pi / (punkte - 1);
    Linien l;
    for (int i = 0; i < 3; ++i) {
        const Lage& lage = lagen[i];
        const double rot = 0.5 * t * lage.dir;
        const double Ri = R - 4 * i;
        Zeiger wellenZeiger(lage.ph + t * lage.speed, lage.freq * w / (punkte - 1));
        Zeiger winkel(rot, schritt);
        Zeiger fuenf(0.4 * t + 5 * rot, 5 * schritt);
        Zeiger drei(3 * rot - 0.6 * t, 3 * schritt);
        Zeiger zwei(0.9 * t + 2 * rot + i, 2 * schritt);
        QPolygonF& linie = l[std::size_t(i)];
        linie.resize(punkte);
        for (int j = 0; j < punkte; ++j) {
            const double u = j / double(punkte - 1);
            double xw = 0, yw = 0, xr = 0, yr = 0;
            if (welle) {
                xw = w * u;
                yw = cy + huelle[std::size_t(j)] * (lage.mult * (A * wellenZeiger.s));
                wellenZeiger.weiter();
            }
            if (ring) {
                const double r = Ri + 1.6 * fuenf.s + 3.4 * drei.s + 6 * zwei.s;
                xr = cx + r * winkel.c;
                yr = cy + r * winkel.s;
                for (Zeiger* z : {&winkel, &fuenf, &drei, &zwei})
                    z->weiter();
            }
            linie[j] = ring ? QPointF(xw + progress * (xr - xw), yw + progress * (yr - yw))
                            : QPointF(xw, yw);
        }
    }
    return l;
}

QGradientStops EnergyViz::verlauf(double hell) const {
    return palette.laneStopps(hell);
}

namespace {

// Strokes the lines with the given brush. The polylines are dense and turn gently, so bevel
// joins look exactly like round ones and cost far less; a finished ring is closed.
void zieheLinien(QPainter& p, const EnergyViz::Linien& linien, const QBrush& pinsel, double breit,
                 bool geschlossen) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPen stift(pinsel, breit * (1 - 0.18 * i), Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        p.setPen(stift);
        if (geschlossen)
            p.drawPolygon(linien[std::size_t(i)]);
        else
            p.drawPolyline(linien[std::size_t(i)]);
    }
    p.restore();
}

} // namespace

void EnergyViz::zeichne(QPainter& p, QSizeF g, double breit, double hell) const {
    QLinearGradient v(0, 0, g.width(), 0);
    v.setStops(verlauf(hell));
    zieheLinien(p, linien(g), QBrush(v), breit, progress > 0.98);
}

void EnergyViz::male(QPainter& p, QSizeF g, Zwischenbild* glutBild) const {
    const double w = g.width(), h = g.height();
    if (progress > 0.05) {
        const double R = (h < w ? h : w) * 0.5 - 14;
        if (R > 0) {
            // A smooth radial fade: drawn at half resolution and scaled up unchanged.
            const QPointF c(w * 0.5, h * 0.5);
            const QRectF bereich(c.x() - R - 2, c.y() - R - 2, 2 * R + 4, 2 * R + 4);
            // Every stop's opacity grows with the morph, so the glow is its full-strength
            // picture at the morph's opacity: one image serves the whole morph. Drawn the
            // same way without a kept image, so a kept one never shows other pixels.
            const double deckkraft = std::min(progress, 1.0);
            const double staerke = progress / deckkraft;
            Zwischenbild einmalig;
            (glutBild ? *glutBild : einmalig)
                .male(
                    p, bereich, {staerke, palette.glow1, palette.glow2, w, h},
                    [&](QPainter& ziel) {
                        Ebene glut(ziel, bereich, 0.5);
                        QPainter& m = glut.maler();
                        m.setPen(Qt::NoPen);
                        m.setBrush(Verlauf::radial(c, R,
                                                   {mitDeckkraft(palette.glow1, staerke * 0.42),
                                                    mitDeckkraft(palette.glow2, staerke * 0.16),
                                                    Farben::klar()}));
                        m.drawEllipse(c, R, R);
                        glut.setzeAuf(ziel);
                    },
                    deckkraft);
        }
    }
    const Linien l = linien(g);
    const bool geschlossen = progress > 0.98;
    // Both passes stroke in white and take the lane gradient's colours column by column
    // afterwards: the gradient runs along x only, so this is the gradient-filled stroke.
    // The HUD masks its edges, so glow spreading in from beyond them hardly counts.
    const double rand = 10;
    Ebene glut(p, QRectF(-rand, -rand, w + 2 * rand, h + 2 * rand),
               Ebene::aufloesungFuerUnschaerfe(p, 10));
    for (int i = 0; i < 3; ++i)
        glut.linie(l[std::size_t(i)], 5 * (1 - 0.18 * i), geschlossen);
    glut.weichzeichne(10);
    glut.faerbe(0, w, verlauf(0.85));
    glut.setzeAuf(p);

    Ebene scharf(p, QRectF(-4, -4, w + 8, h + 8));
    for (int i = 0; i < 3; ++i)
        scharf.linie(l[std::size_t(i)], 1.8 * (1 - 0.18 * i), geschlossen);
    scharf.faerbe(0, w, verlauf(1.0));
    scharf.setzeAuf(p);
}
