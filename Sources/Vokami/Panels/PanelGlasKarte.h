#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

// The background of a floating panel's whole card (history, achievements, cheat sheet):
// a rounded card of radius 28 with a light rim and a deep drop shadow. Solid in render
// mode or without a compositor; otherwise the translucent HUD tint that stands in for the
// platform's glass and vibrancy. Not the settings card (GlasKarte), which has its own
// radius, colours and no shadow.
namespace PanelGlasKarte {

constexpr double radius = 28;
// Room the shadow needs around the card (radius 30, 14 downwards).
constexpr double schattenRand = 48;

QPainterPath form(const QRectF& karte);
// The surface for this paint: solid when solide or in render mode.
void male(QPainter& p, const QRectF& karte, bool solide);

} // namespace PanelGlasKarte
