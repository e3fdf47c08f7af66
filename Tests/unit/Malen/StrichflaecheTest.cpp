// A crisp polyline drawn directly must be the painter's own stroke, joins included: each
// line is drawn both ways on the same background and compared pixel by pixel.
#include "Vokami/Malen/Strichflaeche.h"
#include "Hilfen/MalerLinie.h"
#include "Hilfen/PixelAbweichung.h"
#include "Vokami/Malen/Direktmaler.h"
#include "Vokami/Malen/Verlauf.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace {

const QGradientStops strichStopps = Verlauf::gleichmaessig(
    {QColor(40, 120, 255, 255), QColor(150, 220, 255, 255), QColor(255, 255, 255, 230)});

constexpr QSize flaeche(160, 100);

QImage strichGrund() {
    QImage bild(flaeche, QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(14, 18, 26, 200));
    return bild;
}

struct Linie {
    const char* name;
    QList<QPointF> punkte; // in canvas points
    double breite;         // in canvas points
    double massstab;
    bool geschlossen = false;
    bool gezeichnet = true; // else declined: closed, or pieces shorter than half the width
    QPainter::CompositionMode modus = QPainter::CompositionMode_SourceOver;
};

QImage mitDemMaler(const Linie& l) {
    QImage bild = strichGrund();
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(l.massstab, l.massstab);
    p.setCompositionMode(l.modus);
    maleLinieMitDemMaler(p, l.punkte, l.breite, strichStopps, flaeche.width() / l.massstab,
                         l.geschlossen);
    return bild;
}

// The picture drawn directly, or none where it declines (and then it must leave the
// picture untouched).
std::optional<QImage> direkt(const Linie& l) {
    QImage bild = strichGrund();
    QPainter p(&bild);
    p.scale(l.massstab, l.massstab);
    p.setCompositionMode(l.modus);
    Direktmaler d(p);
    EXPECT_TRUE(d.gueltig());
    if (d.strich(l.punkte, l.breite, strichStopps, 0, flaeche.width() / l.massstab, l.geschlossen))
        return bild;
    p.end();
    EXPECT_EQ(bild, strichGrund());
    return std::nullopt;
}

QList<QPointF> welle(int punkte, double x0, double x1, double y, double hub, double wellen) {
    QList<QPointF> aus;
    for (int i = 0; i < punkte; ++i) {
        const double u = double(i) / (punkte - 1);
        aus.append({x0 + (x1 - x0) * u, y + hub * std::sin(2 * std::numbers::pi * wellen * u)});
    }
    return aus;
}

// A flat trace with narrow spikes, sampled densely: the shape the lane styles draw.
QList<QPointF> spitzen(int punkte, double breite, double hoehe, double massstab) {
    QList<QPointF> aus;
    for (int i = 0; i < punkte; ++i) {
        const double u = double(i) / (punkte - 1);
        const double phase = u * 2.5 - std::floor(u * 2.5) - 0.5;
        const double schlag =
            std::exp(-phase * phase / 0.002) - 0.35 * std::exp(-std::pow(phase - 0.06, 2) / 0.001);
        aus.append({(4 + (breite - 8) * u) / massstab, (hoehe * 0.6 - 40 * schlag) / massstab});
    }
    return aus;
}

} // namespace

TEST(Strichflaeche, WieDerStrichDesMalers) {
    QList<QPointF> vieleck;
    for (int i = 0; i < 7; ++i) {
        const double w = 2 * std::numbers::pi * i / 7 + 0.3;
        vieleck.append({80 + 38 * std::cos(w), 50 + 38 * std::sin(w)});
    }
    const Linie linien[] = {
        {"zickzack spitz", {{8, 90}, {20, 8}, {32, 90}, {44, 8}, {56, 90}, {150, 60}}, 2.4, 1},
        {"zickzack spitz skaliert", {{4, 45}, {10, 4}, {16, 45}, {22, 4}, {28, 45}}, 1.7, 2},
        {"fast kehrt um", {{10, 20}, {150, 24}, {12, 27}, {140, 31}}, 1.6, 1},
        {"kehrt um", {{20, 50}, {130, 50}, {60, 50}}, 2.2, 1},
        {"kehrt schräg um", {{5, 10}, {40, 30}, {10, 12.5}}, 1.7, 2},
        {"winzige schritte", welle(400, 6, 154, 50, 30, 1.5), 1.1, 1, false, false},
        {"winzige schritte skaliert", welle(500, 3, 77, 25, 15, 2.2), 0.7, 2, false, false},
        {"kurze schritte", welle(60, 6, 154, 50, 30, 1.5), 1.4, 1},
        {"dichte spitzen", spitzen(170, 160, 100, 1), 1.7, 1, false, false},
        {"dichte spitzen skaliert", spitzen(170, 160, 100, 2), 1.6, 2, false, false},
        {"doppelte punkte", {{10, 10}, {10, 10}, {60, 70}, {60, 70}, {140, 20}}, 1.3, 1},
        {"geschlossen", vieleck, 1.5, 1, true, false},
        {"geschlossen skaliert", {{10, 8}, {70, 12}, {40, 45}}, 1.2, 2, true, false},
        {"über den rand", {{-20, 30}, {60, -15}, {120, 115}, {190, 40}}, 3.4, 1},
        {"plus",
         {{8, 90}, {30, 10}, {52, 90}, {100, 30}},
         2.0,
         1,
         false,
         true,
         QPainter::CompositionMode_Plus},
    };
    for (const Linie& l : linien) {
        SCOPED_TRACE(l.name);
        const std::optional<QImage> bild = direkt(l);
        ASSERT_EQ(bild.has_value(), l.gezeichnet);
        if (!bild) continue;
        const PixelAbweichung a = PixelAbweichung::zwischen(*bild, mitDemMaler(l));
        // Round parts are flattened a little differently: a few levels at their rim, at a
        // cap's tip a little more. A join built otherwise misses by far more.
        EXPECT_LE(a.pixel, 4);
        EXPECT_LE(a.groesste, 16);
    }
}

// Where no stroke outline can be built, nothing is drawn and the caller is told.
TEST(Strichflaeche, LehntAbWasSieNichtBauenKann) {
    const QList<QList<QPointF>> faelle = {
        {},
        {{20, 20}},
        {{20, 20}, {20, 20}},
        {{20, 20}, {std::nan(""), 30}},
        {{20, 20}, {1e12, 30}},
    };
    for (const auto& punkte : faelle) {
        QImage bild = strichGrund();
        {
            QPainter p(&bild);
            Direktmaler d(p);
            EXPECT_FALSE(d.strich(punkte, 2, strichStopps, 0, 160));
        }
        EXPECT_EQ(bild, strichGrund());
    }
}
