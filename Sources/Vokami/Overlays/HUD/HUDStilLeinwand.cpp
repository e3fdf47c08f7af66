#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Raster/Scheibe.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

using Farben::mitDeckkraft;

double HUDStilLeinwand::geklemmterPegel(double level) {
    if (!(level > 0)) return 0;
    return std::min(level, 1.4);
}

double HUDStilLeinwand::geformt(double lambda) {
    return std::pow(lambda, 0.85);
}

double HUDStilLeinwand::radius(QSizeF g) {
    return (g.height() < g.width() ? g.height() : g.width()) * 0.5 - 14;
}

double HUDStilLeinwand::atmen(double t) {
    return std::sin(1.6 * t) * 0.5 + 0.5;
}

double HUDStilLeinwand::huelle(double u) {
    return std::pow(std::sin(std::numbers::pi * u), 1.3);
}

QPointF HUDStilLeinwand::morph(QPointF w, QPointF q) const {
    return {w.x() + progress * (q.x() - w.x()), w.y() + progress * (q.y() - w.y())};
}

const HUDStilLeinwand::Linien&
HUDStilLeinwand::linien(QSizeF g, double level, const std::function<void(Linien&)>& mache) const {
    Linienvorrat& v = linienvorrat;
    if (!(v.stil == stil && v.t == t && v.progress == progress && v.level == level && v.g == g)) {
        v = {stil, t, progress, level, g, {}};
        mache(v.linien);
    }
    return v.linien;
}

QGradientStops HUDStilLeinwand::laneStopps(double hell, double o) const {
    return palette.laneStopps(hell * o);
}

void HUDStilLeinwand::laneLinie(QPainter& p, const QList<QPointF>& punkte, QSizeF g, double hell,
                                double o, double breite, bool geschlossen) const {
    if (punkte.size() < 2 || !(breite > 0)) return;
    const QGradientStops stopps = laneStopps(hell, o);
    // Straight into the image the frame is drawn on, where it can be: a layer per line cost
    // clearing, colouring and copying its whole box, most of it clear.
    const QPolygonF linie(punkte);
    if (Ebene::linieDirekt(p, linie, breite, geschlossen, 0, g.width(), stopps)) return;
    const double rand = breite / 2 + 1;
    Ebene ebene(p, linie.boundingRect().adjusted(-rand, -rand, rand, rand));
    ebene.linie(linie, breite, geschlossen);
    ebene.faerbe(0, g.width(), stopps);
    ebene.setzeAuf(p, p.compositionMode());
}

void HUDStilLeinwand::fuelle(QPainter& p, const QList<QPointF>& umriss, QPointF von, QPointF bis,
                             const QList<QColor>& farben) const {
    StilPfad::fuelle(p, StilPfad::linie(umriss, true), QBrush(Verlauf::linear(von, bis, farben)));
}

namespace {

// Discs onto a painter, as its fills would lay them over each other: straight into the image
// it paints on where that can be done, else through a small layer of their own.
void scheiben(QPainter& p, QPointF c,
              std::initializer_list<std::pair<double, Scheibe::Farben>> liste) {
    if (Scheibe::kannDirekt(p)) {
        for (const auto& [r, farben] : liste)
            Scheibe::direkt(p, c, r, farben);
        return;
    }
    const double o = p.opacity();
    if (!(o > 0)) return;
    double aussen = 0;
    for (const auto& eintrag : liste)
        aussen = std::max(aussen, eintrag.first + 1);
    Ebene ebene(p, QRectF(c.x() - aussen, c.y() - aussen, 2 * aussen, 2 * aussen));
    const bool plus = p.compositionMode() == QPainter::CompositionMode_Plus;
    // The painter's opacity goes into each disc, and the layer goes on whole: source over
    // that gives what the fills one after the other would; plus adds the discs' sum at
    // once, the same unless a channel runs full.
    for (const auto& [r, farben] : liste)
        ebene.scheibe(c, r, farben, plus, o);
    ebene.setzeAuf(p, p.compositionMode(), 1 / o);
}

} // namespace

void HUDStilLeinwand::glowPunkt(QPainter& p, QPointF c, double r, double a, double hell) const {
    if (!(r > 0)) return;
    scheiben(p, c,
             {{2.2 * r, Scheibe::flach(mitDeckkraft(palette.mitte, hell * a * 0.28))},
              {r, Scheibe::flach(mitDeckkraft(palette.hell, hell * a))}});
}

void HUDStilLeinwand::zentrumGlow(QPainter& p, QPointF c, double g, double k) const {
    if (!(g > 0)) return;
    kreisVerlauf(p, c, g,
                 {mitDeckkraft(palette.glow1, k * 0.42), mitDeckkraft(palette.glow2, k * 0.16),
                  Farben::klar()});
}

void HUDStilLeinwand::kreisVerlauf(QPainter& p, QPointF c, double g,
                                   const QList<QColor>& farben) const {
    if (!(g > 0)) return;
    scheiben(p, c, {{g, Scheibe::radial(farben)}});
}
