#pragma once

#include "Vokami/Malen/Raster/Ebene.h"
#include "Vokami/Malen/Zwischenbild.h"
#include "Vokami/Overlays/Live/LiveBoxBild.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The pill's painter: a glass capsule with the pulsing orb and the newest words, centred in
// the panel with room for its shadow. A pure function of the frame and the panel size.
namespace LiveBoxMaler {

inline constexpr double bandBreite = 430;
inline constexpr double schriftGroesse = 20;
inline constexpr int sichtbar = 16;

QRectF kapsel(QSizeF panel);
// Where the word band lies in the panel, with the capsule in place.
QRectF band(QSizeF panel);
QPainterPath kapselForm(const QRectF& kapsel);

// The images of the capsule's still parts, kept by whoever paints the frames (the window)
// and handed to every call.
struct Zwischenbilder {
    Zwischenbild koerper; // shadow and glass
    Zwischenbild saum;
    Ebene::Maske aurora; // the capsule's coverage of the aurora layer
    Zwischenbild auroraBild;
};

// How often a second the aurora is drawn afresh: its blobs drift a few points a second under
// a blur of 18, so between these frames the kept picture stands in for it.
inline constexpr double auroraBilderProSekunde = 20;

void male(QPainter& p, QSizeF panel, const LiveBoxBild& bild);
void male(QPainter& p, QSizeF panel, const LiveBoxBild& bild, Zwischenbilder& zwischen);

// The capsule's glass body: a solid fill when solide, otherwise translucent; then the rim
// and the shadow are the caller's. Shared with the orb pill.
void maleGlasPille(QPainter& p, const QRectF& kapsel, bool solide);
void maleSaum(QPainter& p, const QRectF& kapsel);

} // namespace LiveBoxMaler
