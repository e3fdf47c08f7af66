#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// The tool-server scene: a mock settings window in which the newly added server first
// reads as connecting and, from the middle of the scene on, as connected with its tool
// chips fading in. Centred on a point; returns the window's extent.
namespace DemoServer {

inline constexpr double breite = 680;

QRectF male(QPainter& p, QPointF mitte, double lokal);

} // namespace DemoServer
