#include "Vokami/Overlays/HUD/HUDStilLeinwand.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Raster/Pixelmathe.h"
#include "Vokami/Malen/Verlauf.h"
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

QBrush HUDStilLeinwand::laneTextur(QSizeF g, const QPainter& p, double deckkraft) const {
    const double s = Ebene::pixelProPunkt(p);
    const double w = g.width();
    const QImage* voll = nullptr;
    for (const Lanetextur& t : lanetexturen)
        if (t.breite == w && t.massstab == s) voll = &t.zeile;
    if (!voll) {
        QImage zeile(std::max(1, int(std::ceil(3 * w * s))), 1,
                     QImage::Format_ARGB32_Premultiplied);
        zeile.fill(Qt::transparent);
        QPainter m(&zeile);
        m.scale(s, 1);
        m.translate(w, 0);
        QLinearGradient v({0, 0}, {w, 0});
        v.setStops(laneStopps(1, 1));
        m.fillRect(QRectF(-w, 0, 3 * w, 1), v);
        m.end();
        if (lanetexturen.size() >= 4) lanetexturen.clear();
        lanetexturen.push_back({w, s, std::move(zeile)});
        voll = &lanetexturen.back().zeile;
    }
    QImage zeile = *voll;
    const auto a = std::uint32_t(std::lround(std::clamp(deckkraft, 0.0, 1.0) * 255));
    if (a < 255) {
        auto* px = reinterpret_cast<std::uint32_t*>(zeile.bits());
        for (int x = 0; x < zeile.width(); ++x)
            px[x] = Pixelmathe::byteMal(px[x], a);
    }
    QBrush pinsel(zeile);
    QTransform lage;
    lage.translate(-w, 0);
    lage.scale(1 / s, 1);
    pinsel.setTransform(lage);
    return pinsel;
}

void HUDStilLeinwand::laneLinie(QPainter& p, const QList<QPointF>& punkte, QSizeF g, double hell,
                                double o, double breite, bool geschlossen) const {
    // Points on a straight stretch add only joins; a twentieth of a pixel off the line does
    // not show, nor half a pixel in a glow layer, which the blur softens.
    const bool glow = p.compositionMode() == QPainter::CompositionMode_Plus;
    const double toleranz = (glow ? 0.5 : 0.05) / std::max(Ebene::pixelProPunkt(p), 1e-9);
    const QList<QPointF> linie =
        geschlossen ? punkte : StilPfad::ohneGeradePunkte(punkte, toleranz);
    const QBrush pinsel = laneTextur(g, p, hell * o);
    if (!glow) {
        StilPfad::ziehe(p, StilPfad::linie(linie, geschlossen), pinsel, breite);
        return;
    }
    // Under the blur a bevelled join looks as a round one and spares the stroker its arcs.
    QPen stift = strich(pinsel, breite);
    stift.setJoinStyle(Qt::BevelJoin);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(stift);
    p.drawPath(StilPfad::linie(linie, geschlossen));
    p.restore();
}

void HUDStilLeinwand::fuelle(QPainter& p, const QList<QPointF>& umriss, QPointF von, QPointF bis,
                             const QList<QColor>& farben) const {
    StilPfad::fuelle(p, StilPfad::linie(umriss, true), QBrush(Verlauf::linear(von, bis, farben)));
}

QPen HUDStilLeinwand::strich(const QBrush& pinsel, double breite) {
    return StilPfad::stift(pinsel, breite);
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
