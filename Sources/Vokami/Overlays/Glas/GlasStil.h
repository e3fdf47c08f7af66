#pragma once

#include <QColor>

// The colours of the glass and solid surfaces. Glass has no Linux counterpart: it is a
// translucent tinted fill where a compositor blends it, a solid colour otherwise.
namespace GlasStil {

// The solid card fill, sRGB (0.13, 0.145, 0.18).
QColor karte();
// The solid window colour, sRGB (0.086, 0.098, 0.125).
QColor fenster();
// The thin translucent material behind the HUD's cards and badge; solid when it cannot
// be blended.
QColor duennesMaterial(bool solide);

} // namespace GlasStil
