#pragma once

#include <QPointF>

class QPainter;

// The small pulsing orb of the live displays: a conic ring of the AI colours turning once
// every 4 s over a soft glow, pulsing in size.
struct AIOrb {
    double zeit = 0;
    bool gedimmt = false;

    static constexpr double durchmesser = 8;

    void male(QPainter& p, QPointF mitte) const;
    double puls() const;
};
