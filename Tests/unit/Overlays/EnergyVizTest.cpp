// The energy style's lines are worked out for a whole frame at once, turning each sine on
// from point to point: every point must still be the one the style's formula gives.
#include "Vokami/Overlays/HUD/EnergyViz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

TEST(EnergyViz, LinienSindDiePunkteDerFormel) {
    const HUDPalette palette(QColor(QStringLiteral("#4da6ff")));
    // Pure wave, mid-morph, pure ring and beyond; at the start, a while in and after more
    // than an hour (large angles); the HUD's canvas and the settings preview's.
    for (const QSizeF g : {QSizeF(320, 150), QSizeF(400, 130)}) {
        for (double progress : {0.0, 0.3, 1.0, 1.1}) {
            for (double t : {0.0, 7.3, 4000.0}) {
                SCOPED_TRACE("Größe " + std::to_string(g.width()) + ", Fortschritt " +
                             std::to_string(progress) + ", t " + std::to_string(t));
                const EnergyViz viz{progress, 0.55, t, palette};
                const EnergyViz::Linien linien = viz.linien(g);
                double groesste = 0;
                for (int i = 0; i < 3; ++i) {
                    const QPolygonF& linie = linien[std::size_t(i)];
                    ASSERT_EQ(linie.size(), EnergyViz::punkte);
                    for (int j = 0; j < EnergyViz::punkte; ++j) {
                        const QPointF soll = viz.punkt(g, i, j);
                        groesste = std::max({groesste, std::abs(linie[j].x() - soll.x()),
                                             std::abs(linie[j].y() - soll.y())});
                    }
                }
                EXPECT_LE(groesste, 1e-6);
            }
        }
    }
}
