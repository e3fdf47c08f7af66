/*
 * Strokes the orb outline in two ways: directly into a caller's painter with a glow, or into a new
 * transparent image with a contrasting rim. Line widths are fractions of the edge, so the
 * proportions hold at every size.
 */
#include "Vokami/Panels/Logo.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Palette.h"
#include "Vokami/Malen/Schatten.h"
#include "Vokami/Overlays/Gemeinsam/VokamiOrbPfad.h"
#include "Vokami/Panels/Akzentfarben.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace Logo {

namespace {

QPen strich(const QColor& farbe, double breite) {
    return QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The largest centred square: a field of 100 × 40 gives an edge of 40, starting 30 from the left.
QRectF quadrat(const QRectF& feld) {
    const double kante = std::min(feld.width(), feld.height());
    return QRectF(feld.center().x() - kante / 2, feld.center().y() - kante / 2, kante, kante);
}

} // namespace

void maleOrb(QPainter& p, const QRectF& feld) {
    const QRectF q = quadrat(feld);
    const double groesse = q.width();
    const QPainterPath orb = VokamiOrbPfad::pfad(q);
    const QPen stift = strich(Akzentfarben::vokamiAkzent(), 0.06 * groesse);
    QPainterPathStroker kontur(stift);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The glow goes first so that the line lies on top of it.
    Schatten::male(p, kontur.createStroke(orb),
                   Farben::mitDeckkraft(Akzentfarben::vokamiAkzent(), 0.8), 0.12 * groesse);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(orb);
    p.restore();
}

std::optional<QImage> menueLeisteIcon(double groesse, bool dsgvo, QColor vorlage) {
    // A size that rounds to no pixels, such as 0.2 (0.4 pixels), yields no image.
    const int pixel = int(std::lround(groesse * 2));
    if (pixel <= 0) return std::nullopt;
    QImage bild(pixel, pixel, QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull()) return std::nullopt;
    bild.fill(Qt::transparent);
    // Set before the painter is opened, so drawing is in points: the orb's square stays 18 wide on
    // 36 pixels.
    bild.setDevicePixelRatio(2);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QColor linie = dsgvo ? Farben::srgb(0.3, 0.8, 0.45) : vorlage;
    const QPainterPath orb = VokamiOrbPfad::pfad(QRectF(0, 0, groesse, groesse));
    // The tray's colour is unknown: a rim of the opposite brightness keeps the line
    // readable on light and dark trays alike.
    const bool hell = Palette::kontrast(linie, Qt::black) > Palette::kontrast(linie, Qt::white);
    // At size 18 this stroke is 3.51 wide and the line over it 1.35, which leaves 1.08 of rim on
    // each side.
    p.setPen(strich(hell ? QColor(20, 20, 24, 220) : QColor(250, 250, 252, 220),
                    0.075 * groesse + 2 * 0.06 * groesse));
    p.drawPath(orb);
    p.setPen(strich(linie, 0.075 * groesse));
    p.drawPath(orb);
    p.end();
    return bild;
}

} // namespace Logo
