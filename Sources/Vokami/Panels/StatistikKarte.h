#pragma once

#include "VokamiCore/Statistik/StatistikWerte.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The strip of three figures (words, time saved, day streak) below the header of the
// history and achievements windows. Each start springs it in (scale 0.92 → 1, fading in,
// the numbers counting up from 0 on a spring of 0.6 s / 0.72) and sets it breathing
// (glow, tint, the streak flame and a float of ±2 points swing over 2.4 s, back and
// forth, three times, then it rests lit: an open window that shows nothing new repaints
// nothing). In render mode it is in its final, still state at once. The owner
// keeps one of these per card and paints with the time of the frame.
class StatistikKarte {
public:
    // The strip's height, its top padding included.
    static constexpr double hoehe = 81;

    // Restarts the entrance at jetzt (seconds of the animation clock).
    void starte(double jetzt);
    // Entrance progress on the spring: 0 hidden, 1 entered (may overshoot a little).
    double an(double jetzt) const;
    // Breathing phase 0 … 1.
    double atem(double jetzt) const;
    // Whether frames still change at jetzt (while breathing, outside render mode).
    bool bewegtSich(double jetzt) const;

    // Draws the strip across the width of feld, starting at its top (the top padding of
    // 12 and the side paddings of 16 are inside feld).
    static void male(QPainter& p, const QRectF& feld, const StatistikWerte& werte,
                     const QColor& akzent, double an, double atem);

    // The formats of the three columns, applied to every intermediate value.
    static QString woerterFmt(double x);
    static QString zeitFmt(double sekunden);
    static QString streakFmt(double x);

private:
    double start_ = 0;
    bool gestartet_ = false;
    bool still_ = false;
};
