#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// The achievement icon sheet: each of the fifteen achievement pictures once, outlined and
// glowing in one colour above a fixed German caption, five to a row, on a canvas of
// 490 × 290. It reads no stored state and no interface language, so every run paints the
// same sheet.
namespace ErfolgIconBogen {

constexpr QSizeF groesse{490, 290};

// The dark canvas behind the tiles.
QColor hintergrund();

// Paints the tiles onto a canvas of groesse at the origin (the background is the caller's).
void male(QPainter& p, const QColor& akzent);

} // namespace ErfolgIconBogen
