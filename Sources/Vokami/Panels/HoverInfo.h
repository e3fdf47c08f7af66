#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

// The hover treatment of small icon buttons: while the pointer rests on one, it brightens
// by 0.3 and grows by 18 % about its centre (an ease-out move of 0.12 s, the layout stays),
// and a small dark badge with a short text stands at once 24 points above it (or below).
// The badge is drawn last, over everything, never scaled, and takes no pointer events.
namespace HoverInfo {

constexpr double dauer = 0.12;

// The content's transform at hover progress f (0 rest … 1 hovered).
QTransform skalierung(const QRectF& ziel, double f);
// A colour brightened as the content is at progress f.
QColor aufgehellt(const QColor& farbe, double f);

// Where the badge stands for a view at ziel: its ideal size, centred on the view. Within
// a window (grenze not empty) it moves sideways just enough to stay inside, as a badge
// cut off at the window's edge could not be read.
QRectF badge(const QRectF& ziel, const QString& hilfe, bool unten, const QRectF& grenze = {});
// The badge with its rim and shadow; the text is drawn as it is, never as markup.
void maleBadge(QPainter& p, const QRectF& ziel, const QString& hilfe, bool unten,
               const QRectF& grenze = {});

} // namespace HoverInfo
