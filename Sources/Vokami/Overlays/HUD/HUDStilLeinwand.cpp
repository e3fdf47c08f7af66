#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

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
    const QPolygonF linie(punkte);
    const double rand = breite / 2 + 1;
    Ebene ebene(p, linie.boundingRect().adjusted(-rand, -rand, rand, rand));
    ebene.linie(linie, breite, geschlossen);
    ebene.faerbe(0, g.width(), laneStopps(hell, o));
    ebene.setzeAuf(p, p.compositionMode());
}

void HUDStilLeinwand::fuelle(QPainter& p, const QList<QPointF>& umriss, QPointF von, QPointF bis,
                             const QList<QColor>& farben) const {
    StilPfad::fuelle(p, StilPfad::linie(umriss, true), QBrush(Verlauf::linear(von, bis, farben)));
}

void HUDStilLeinwand::glowPunkt(QPainter& p, QPointF c, double r, double a, double hell) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mitDeckkraft(palette.mitte, hell * a * 0.28));
    p.drawEllipse(c, 2.2 * r, 2.2 * r);
    p.setBrush(mitDeckkraft(palette.hell, hell * a));
    p.drawEllipse(c, r, r);
    p.restore();
}

void HUDStilLeinwand::zentrumGlow(QPainter& p, QPointF c, double g, double k) const {
    if (!(g > 0)) return;
    kreisVerlauf(p, c, g,
                 {mitDeckkraft(palette.glow1, k * 0.42), mitDeckkraft(palette.glow2, k * 0.16),
                  Farben::klar()});
}

void HUDStilLeinwand::kreisVerlauf(QPainter& p, QPointF c, double g,
                                   const QList<QColor>& farben) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Verlauf::radial(c, g, farben));
    p.drawEllipse(c, g, g);
    p.restore();
}
