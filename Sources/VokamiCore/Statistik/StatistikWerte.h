#pragma once

#include <QString>
#include <QtGlobal>

// The counters as views show them.
struct StatistikWerte {
    qint64 woerter = 0;
    double sekundenGespart = 0;
    qint64 streakTage = 0;
    qint64 diktate = 0;

    // Grouped digits of the user's locale.
    QString woerterText() const;
    // "59 min" or, from an hour on, "1.5 h" (point as decimal separator); the unit words
    // are the caller's localised ones.
    QString zeitText(const QString& min, const QString& std) const;

    bool operator==(const StatistikWerte&) const = default;
};
