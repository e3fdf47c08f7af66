// Thinning a polyline before stroking: only points that change nothing visible may go.
#include "Vokami/Overlays/HUD/StilPfad.h"

#include <gtest/gtest.h>

namespace {

struct PfadFall {
    const char* name;
    QList<QPointF> punkte;
    QList<QPointF> erwartet;
};

TEST(StilPfad, OhneGeradePunkteLaesstNurSichtbaresWeg) {
    const double tol = 0.01;
    const PfadFall faelle[] = {
        {"straight run keeps its ends",
         {{0, 0}, {1, 0}, {2, 0.004}, {3, -0.004}, {4, 0}},
         {{0, 0}, {4, 0}}},
        {"a bend stays", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}}, {{0, 0}, {2, 0}, {4, 2}}},
        // A slow drift: each point is near its neighbours' line, but not near the line
        // from the last kept point.
        {"drift accumulates",
         {{0, 0}, {1, 0.008}, {2, 0.024}, {3, 0.048}, {4, 0.08}},
         {{0, 0}, {3, 0.048}, {4, 0.08}}},
        {"turning back on the line stays", {{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {2, 0}, {1, 0}}},
        {"repeated point goes", {{0, 0}, {0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
    };
    for (const PfadFall& f : faelle)
        EXPECT_EQ(StilPfad::ohneGeradePunkte(f.punkte, tol), f.erwartet) << f.name;
}

} // namespace
