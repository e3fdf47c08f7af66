#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPainter;
class QPushButton;
class QRectF;

// The look the permission window and the wizard share: colours, text lines, buttons and
// the painted marks. Fonts are named explicitly (Schrift) so pictures match everywhere.
namespace EinrichtungStil {

QColor gruen();
QColor sekundaer(); // secondary text and marks

// A line of fixed or outside text, never read as rich text.
void zeile(QLabel* label, double pixel, const QColor& farbe, bool fett = false);
// A bordered button; prominent: filled with the tint.
void knopf(QPushButton* knopf, bool prominent, const QColor& tint);

// The row's status mark in a square: a filled circle with a check when ok, else a ring.
void maleStatus(QPainter& p, const QRectF& feld, bool ok);
// A check mark (for the finish button) in a square.
void maleHaken(QPainter& p, const QRectF& feld, const QColor& farbe);

} // namespace EinrichtungStil
