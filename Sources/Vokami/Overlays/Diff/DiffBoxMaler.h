#pragma once

#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The diff panel's painter: a glass card with a title row and the word diff, unchanged
// words dimmed, removed ones struck through, inserted ones in the accent colour. The
// segments are drawn as plain text with formats, never as markup.
namespace DiffBoxMaler {

// The accent of inserted words, sRGB (0.49, 0.84, 1.0).
QColor akzent();

// The panel's size for these segments: the card plus 50 points on every side for the
// shadow, at least 320 × 120.
QSizeF groesse(const QList<WortDiff::Segment>& segmente);
QRectF karte(QSizeF panel, const QList<WortDiff::Segment>& segmente);
QPainterPath kartenForm(const QRectF& karte);

void male(QPainter& p, QSizeF panel, const QList<WortDiff::Segment>& segmente, const QColor& akzent,
          bool solide);

} // namespace DiffBoxMaler
