#pragma once

#include <QColor>
#include <QString>

// Colours to and from the six-digit codes "#RRGGBB" in which the settings store them.
namespace HexFarbe {

// The colour of a code; blanks and tabs around it are ignored (line breaks are not), one
// leading "#" is optional. Anything else gives the light-blue fallback sRGB (0.31, 0.71, 1).
QColor farbe(const QString& code);

// "#" and two upper-case hex digits each for red, green and blue; white for an invalid
// colour; components outside 0…1 are clamped.
QString hex(const QColor& farbe);

// The fallback colour of an unreadable code.
QColor ersatzFarbe();

} // namespace HexFarbe
