#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The pictograms the views name by symbol ("clock", "flame.fill", …), drawn from the SVG
// files compiled into the program through one fixed table, so a render never depends on
// the machine's icon theme. A name ending in ".fill" is the filled weight.
namespace Piktogramme {

// The resource path for a symbol name, or an empty string when the table has none.
QString datei(const QString& symbol);

// Draws the symbol centred in feld (a square of the symbol's size) in one colour. False,
// drawing nothing, when the name is unknown or its file cannot be read.
// Under a plain translation and scale it snaps to whole device pixels, so small line
// icons stay sharp.
bool male(QPainter& p, const QString& symbol, const QRectF& feld, const QColor& farbe);

// The symbol as an icon for buttons and labels, kante pixels square, in one colour, sharp
// at device pixel ratios 1 and 2. Null when the name is unknown.
QIcon icon(const QString& symbol, const QColor& farbe, int kante);

} // namespace Piktogramme
