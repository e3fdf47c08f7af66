/*
 * Checks the orb's geometry as plain numbers and then as a painter path. The first test compares
 * the circle and five bars computed for a rectangle with values worked out by hand. The second
 * builds the path for the 24 grid and reads its structure back from the elements.
 */
#include "VokamiCore/Icons/VokamiOrb.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"

#include <gtest/gtest.h>

TEST(VokamiOrb, Geometrie) {
    struct Fall {
        QRectF r;
        QRectF kreis;
        QList<QLineF> balken;
    };
    // In the 48 × 24 case the mean side is 36, so the diameter is 19 / 24 · 36 = 28.5, taller than
    // the rectangle itself. The outer bar's distance from the centre doubles from 5.4 to 10.8,
    // giving x = 13.2.
    const Fall faelle[] = {
        {{0, 0, 24, 24},
         {2.5, 2.5, 19, 19},
         {{6.6, 10, 6.6, 14},
          {9.3, 8.25, 9.3, 15.75},
          {12, 7, 12, 17},
          {14.7, 8.25, 14.7, 15.75},
          {17.4, 10, 17.4, 14}}},
        // Not square: the circle stays round (mean side), the bars spread with the width.
        {{0, 0, 48, 24},
         {24 - 14.25, 12 - 14.25, 28.5, 28.5},
         {{13.2, 10, 13.2, 14},
          {18.6, 8.25, 18.6, 15.75},
          {24, 7, 24, 17},
          {29.4, 8.25, 29.4, 15.75},
          {34.8, 10, 34.8, 14}}},
        {{10, 20, 24, 24},
         {12.5, 22.5, 19, 19},
         {{16.6, 30, 16.6, 34},
          {19.3, 28.25, 19.3, 35.75},
          {22, 27, 22, 37},
          {24.7, 28.25, 24.7, 35.75},
          {27.4, 30, 27.4, 34}}},
    };
    for (const auto& f : faelle) {
        const VokamiOrb o = VokamiOrb::in(f.r);
        EXPECT_NEAR(o.kreis.x(), f.kreis.x(), 1e-9);
        EXPECT_NEAR(o.kreis.y(), f.kreis.y(), 1e-9);
        EXPECT_NEAR(o.kreis.width(), f.kreis.width(), 1e-9);
        EXPECT_NEAR(o.kreis.height(), f.kreis.height(), 1e-9);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(o.balken[i].x1(), f.balken[qsizetype(i)].x1(), 1e-9);
            EXPECT_NEAR(o.balken[i].y1(), f.balken[qsizetype(i)].y1(), 1e-9);
            EXPECT_NEAR(o.balken[i].x2(), f.balken[qsizetype(i)].x2(), 1e-9);
            EXPECT_NEAR(o.balken[i].y2(), f.balken[qsizetype(i)].y2(), 1e-9);
        }
    }
}

TEST(VokamiOrb, PfadHatKreisUndFuenfOffeneBalken) {
    const QPainterPath p = VokamiOrbPfad::pfad(QRectF(0, 0, 24, 24));
    EXPECT_EQ(p.fillRule(), Qt::WindingFill);
    int bewegungen = 0;
    for (int i = 0; i < p.elementCount(); ++i)
        if (p.elementAt(i).isMoveTo()) ++bewegungen;
    // One move for the circle and one per bar; a bar joined to its predecessor would lower the
    // count.
    EXPECT_EQ(bewegungen, 6);
    EXPECT_EQ(p.boundingRect(), QRectF(2.5, 2.5, 19, 19));
    // Closing the last bar would add a line back to its top, ending at y = 10.
    const QPainterPath::Element letzter = p.elementAt(p.elementCount() - 1);
    EXPECT_DOUBLE_EQ(letzter.x, 17.4);
    EXPECT_DOUBLE_EQ(letzter.y, 14);
}
