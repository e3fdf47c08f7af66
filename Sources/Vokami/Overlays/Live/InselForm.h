#pragma once

#include <QPainterPath>
#include <QRectF>

// The island's outline: square at the top, where it meets the screen edge, rounded at the
// bottom. An inset moves the outline inwards on every side (for a border stroked inside).
struct InselForm {
    double einzug = 0;

    static constexpr double eckRadius = 18;

    InselForm eingezogen(double um) const { return {einzug + um}; }
    QPainterPath pfad(const QRectF& rahmen) const;
};
