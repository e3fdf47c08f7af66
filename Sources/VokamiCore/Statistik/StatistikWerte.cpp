/*
 * Turns the raw counters into display strings: the word count in the user's number format, the
 * saved time in minutes or hours.
 */
#include "VokamiCore/Statistik/StatistikWerte.h"

#include <QLocale>

QString StatistikWerte::woerterText() const {
    const QString text = QLocale().toString(woerter);
    return text.isEmpty() ? QString::number(woerter) : text;
}

QString StatistikWerte::zeitText(const QString& min, const QString& std) const {
    // The cast drops the fraction: 3599 s gives 59 min, 3600 s gives "1.0 " plus `std`, and 5400 s
    // gives "1.5 " plus `std`.
    const auto minuten = static_cast<qint64>(sekundenGespart / 60.0);
    if (minuten > 59) return QString::asprintf("%.1f ", static_cast<double>(minuten) / 60.0) + std;
    return QString::number(minuten) + u' ' + min;
}
