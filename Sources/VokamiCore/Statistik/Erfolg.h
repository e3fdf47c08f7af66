#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// One achievement of the catalogue.
struct Erfolg {
    enum class Metrik { woerter, zeit, streak, diktate, spezial };

    Metrik metrik;
    qint64 schwelle; // minutes for `zeit`
    QString id;      // special achievements are stored by it
    QString nameKey;
    QString icon;

    static QString rohwert(Metrik m);
    static std::optional<Metrik> metrikAus(const QString& rohwert);

    bool operator==(const Erfolg&) const = default;
};

// The counters achievements are judged on.
struct StatistikRoh {
    qint64 woerter = 0;
    double sekGespart = 0;
    qint64 streak = 0;
    qint64 diktate = 0;

    bool operator==(const StatistikRoh&) const = default;
};
