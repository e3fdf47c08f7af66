#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

// The background of a floating panel's whole card (history, achievements, cheat sheet):
// a rounded card of radius 28 with a light rim and a deep drop shadow. Solid in render
// mode or without a compositor; otherwise the HUD tint that stands in for the platform's
// glass and vibrancy, laid over the solid window colour: only the shadow is translucent.
// Not the settings card (GlasKarte), which has its own radius, colours and no shadow.
namespace PanelGlasKarte {

constexpr double radius = 28;
// Room the shadow needs around the card (radius 30, 14 downwards).
constexpr double schattenRand = 48;

QPainterPath form(const QRectF& karte);
// The surface for this paint: solid when solide or in render mode. A paint that renews only
// a part inside the card (bereich, empty: all) leaves out the shadow, which the card covers
// there.
void male(QPainter& p, const QRectF& karte, bool solide, const QRectF& bereich = {});

} // namespace PanelGlasKarte
