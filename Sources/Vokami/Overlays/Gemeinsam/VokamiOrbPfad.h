#pragma once

#include <QPainterPath>
#include <QRectF>

// The logo orb as a path to stroke: the circle as a closed subpath, each bar as an open
// one-segment subpath from top to bottom.
namespace VokamiOrbPfad {

QPainterPath pfad(const QRectF& r);

} // namespace VokamiOrbPfad
