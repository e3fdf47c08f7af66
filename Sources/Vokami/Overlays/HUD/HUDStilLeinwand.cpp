#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include "Vokami/Malen/Direktmaler.h"
#include "Vokami/Malen/Ebene.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QPainter>
#include <QPainterPathStroker>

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

QBrush HUDStilLeinwand::laneVerlauf(QSizeF g, double hell, double o) const {
    QLinearGradient v({0, 0}, {g.width(), 0});
    v.setStops(laneStopps(hell, o));
    return QBrush(v);
}

void HUDStilLeinwand::laneLinie(QPainter& p, const QList<QPointF>& punkte, QSizeF g, double hell,
                                double o, double breite, bool geschlossen) const {
    // In a glow layer, which the blur softens, the direct drawing is the same picture; so it
    // is crisp for a straight line wider than a pixel. Crisp joins get the stroke's own
    // outline, lines of a pixel or less the raster engine's thin-line picture. Either way it
    // is filled directly, with no hand-over of the painter's fills to its threads.
    const bool glow = p.compositionMode() == QPainter::CompositionMode_Plus;
    const bool breit = breite * Ebene::pixelProPunkt(p) > 1;
    // Points on a straight stretch add only joins; a hundredth of a pixel off the line does
    // not show.
    const double toleranz = 0.01 / std::max(Ebene::pixelProPunkt(p), 1e-9);
    const auto ohneGerade = [&] {
        return geschlossen ? punkte : StilPfad::ohneGeradePunkte(punkte, toleranz);
    };
    if (Direktmaler d(p); d.gueltig()) {
        if (glow || (breit && punkte.size() == 2)) {
            d.linie(punkte, breite, laneStopps(hell, o), 0, g.width(), geschlossen);
            return;
        }
        if (!breit) {
            d.haarlinie(ohneGerade(), breite, laneStopps(hell, o), 0, g.width(), geschlossen);
            return;
        }
        const QList<QPointF> linie = ohneGerade();
        if (d.strich(linie, breite, laneStopps(hell, o), 0, g.width(), geschlossen)) return;
        // Joins out of its reach: the painter's own stroker gives the outline.
        QPainterPathStroker stroker(strich(QBrush(), breite));
        if (d.flaeche(stroker.createStroke(StilPfad::linie(linie, geschlossen)), {0, 0},
                      {g.width(), 0}, laneStopps(hell, o)))
            return;
    }
    ++malerFuellungen;
    StilPfad::ziehe(p, StilPfad::linie(ohneGerade(), geschlossen), laneVerlauf(g, hell, o), breite);
}

void HUDStilLeinwand::fuelle(QPainter& p, const QList<QPointF>& umriss, QPointF von, QPointF bis,
                             const QList<QColor>& farben) const {
    if (Direktmaler d(p);
        d.gueltig() && d.flaeche(umriss, von, bis, Verlauf::gleichmaessig(farben)))
        return;
    ++malerFuellungen;
    StilPfad::fuelle(p, StilPfad::linie(umriss, true), QBrush(Verlauf::linear(von, bis, farben)));
}

QPen HUDStilLeinwand::strich(const QBrush& pinsel, double breite) {
    return StilPfad::stift(pinsel, breite);
}

void HUDStilLeinwand::glowPunkt(QPainter& p, QPointF c, double r, double a, double hell) const {
    Direktmaler d(p);
    glowPunkt(p, d, c, r, a, hell);
}

void HUDStilLeinwand::glowPunkt(QPainter& p, Direktmaler& d, QPointF c, double r, double a,
                                double hell) const {
    if (d.gueltig()) {
        d.scheibe(c, 2.2 * r, mitDeckkraft(palette.mitte, hell * a * 0.28));
        d.scheibe(c, r, mitDeckkraft(palette.hell, hell * a));
        return;
    }
    ++malerFuellungen;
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
    if (Direktmaler d(p); d.gueltig()) {
        d.kreisVerlauf(c, g, Verlauf::gleichmaessig(farben));
        return;
    }
    ++malerFuellungen;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Verlauf::radial(c, g, farben));
    p.drawEllipse(c, g, g);
    p.restore();
}
