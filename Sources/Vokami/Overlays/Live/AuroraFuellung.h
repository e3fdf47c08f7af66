#pragma once

#include <QRectF>

class QPainter;

// The drifting colour fill inside the live capsules: three blurred ellipses of the AI
// colours. It does not clip itself; the displays clip it to their capsule.
struct AuroraFuellung {
    bool animiert = true;

    // Fills the given space; t is ignored (taken as 0) when not animated.
    void male(QPainter& p, const QRectF& bereich, double t) const;
};
