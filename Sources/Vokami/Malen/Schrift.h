#pragma once

#include <QFont>

// Fonts of the painted surfaces. Families are named explicitly (DejaVu Sans, with
// WenQuanYi Micro Hei for CJK) so renders are the same on every machine; sizes are pixels.
namespace Schrift {

enum class Gewicht { normal, mittel, halbfett, fett };

// The "system font" of the surfaces at a pixel size (fractions are rounded).
// The rounded design has no face of its own here: it is this font too.
QFont system(double pixel, Gewicht gewicht = Gewicht::normal);

// The monospaced font (DejaVu Sans Mono), for command lines and code.
QFont mono(double pixel, Gewicht gewicht = Gewicht::normal);

} // namespace Schrift
