#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// The settings scene: a mock settings window with a sidebar ("Agent" highlighted) and the
// agent's capability toggles. The same picture throughout the scene; centred on a point,
// returns the window's extent.
namespace DemoEinstellungen {

inline constexpr double breite = 720;

QRectF male(QPainter& p, QPointF mitte);

} // namespace DemoEinstellungen
