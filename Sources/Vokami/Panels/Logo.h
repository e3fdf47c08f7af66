#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

// The logo in the two forms the program needs: the glowing orb of window headers and the
// small image of the tray icon. Both stroke the same outline (VokamiOrb); nothing cached.
namespace Logo {

// The orb in a square of edge groesse centred in feld: accent colour, line 0.06 × edge,
// a glow of the accent at 0.8 and radius 0.12 × edge (it may spread beyond the square).
void maleOrb(QPainter& p, const QRectF& feld);

// The tray image of edge groesse at twice the pixels (18 → 36 × 36, pixel ratio 2), line
// 0.075 × edge, no glow: green (0.3, 0.8, 0.45) in the data-protection mode, else in
// vorlage, on a rim of the opposite brightness, so it reads on light and dark trays.
// Trays on Linux do not tint template images, so the caller passes the colour that
// stands for the tray's own (black by default).
std::optional<QImage> menueLeisteIcon(double groesse, bool dsgvo, QColor vorlage = Qt::black);

} // namespace Logo
