#pragma once

#include "Vokami/Overlays/HUDBild.h"

#include <QPainterPath>
#include <QSizeF>

class QPainter;

// The HUD's painter: a pure function of the frame and the window size. The window, the
// render harness and the reference-image tests all draw through it.
namespace HUDMaler {

inline constexpr double inhaltBreite = 320;
inline constexpr double inhaltHoehe = 150;

void male(QPainter& p, QSizeF fenster, const HUDBild& bild);

// The opaque plate the HUD is clipped to without a compositor.
QPainterPath opakeForm(QSizeF fenster, double groesse);

} // namespace HUDMaler
