#pragma once

#include "Vokami/Malen/Zwischenbild.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "Vokami/Overlays/HUD/HUDBild.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The HUD's painter: a pure function of the frame and the window size. The window, the
// render harness and the reference-image tests all draw through it.
namespace HUDMaler {

inline constexpr double inhaltBreite = 320;
inline constexpr double inhaltHoehe = 150;

// The images of the parts that stay still from frame to frame, kept by whoever paints the
// frames (the window) and handed to every call.
struct Zwischenbilder {
    Zwischenbild platte;
    Zwischenbild glut;
    Zwischenbild sperre;
};

void male(QPainter& p, QSizeF fenster, const HUDBild& bild);
void male(QPainter& p, QSizeF fenster, const HUDBild& bild, Zwischenbilder& zwischen);

// The opaque plate the HUD is clipped to without a compositor.
QPainterPath opakeForm(QSizeF fenster, double groesse);

// Where the achievement card with that text covers the window (its shadow included), so
// other overlays can keep clear of it.
QRectF erfolgFlaeche(QSizeF fenster, double groesse, const QString& text);

} // namespace HUDMaler
