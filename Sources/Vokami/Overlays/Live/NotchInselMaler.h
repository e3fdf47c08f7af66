#pragma once

#include "Vokami/Overlays/Live/WortBand.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The island's painter: a black bar hanging from the top centre of its panel with the
// pulsing orb and the newest words; closed it is a small, faint nub that springs open.
// A pure function of the frame and the panel size.
namespace NotchInselMaler {

struct Bild {
    double offen = 1; // opening spring: 0 closed, 1 open (may overshoot)
    QList<WortBandEintrag> woerter;
    bool leer = true; // no words: the orb is dimmed and the band shows its placeholder
    double zeit = 0;  // seconds since 2001-01-01 UTC
    bool aiAktiv = true;
    bool auroraAktiv = true;
};

inline constexpr double bandBreite = 400;
inline constexpr double schriftGroesse = 15;
inline constexpr int sichtbar = 14;
inline constexpr double hoehe = 34;
inline constexpr double abstand = 10;

double innenRand(double offen); // 12 closed, 18 open
// The island before its scale: at the top centre of the panel.
QRectF insel(QSizeF panel, double offen);
// Where the word band lies in the island before its scale.
QRectF band(QSizeF panel, double offen);
// Scale about the top centre: 0.28 × 0.55 closed, 1 × 1 open.
QSizeF skala(double offen);
// The island as it appears, scale included.
QRectF sichtbareInsel(QSizeF panel, double offen);
void male(QPainter& p, QSizeF panel, const Bild& bild);

} // namespace NotchInselMaler
