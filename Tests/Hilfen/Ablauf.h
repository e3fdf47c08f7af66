#pragma once

#include "Fakes/FakePlaner.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <optional>

// Runs a main-thread task to its end on a fake clock: events are processed and the clock
// moves 1 ms at a time, up to maxMs of fake time.
template <typename T>
std::optional<T> laufeAus(QCoro::Task<T>&& aufgabe, FakePlaner& planer, int maxMs = 60000) {
    std::optional<T> ergebnis;
    auto fortsetzung = std::move(aufgabe).then([&](T wert) { ergebnis = std::move(wert); });
    for (int t = 0; !ergebnis && t <= maxMs; ++t) {
        QCoreApplication::processEvents();
        if (!ergebnis) planer.vorspulen(1);
    }
    QCoreApplication::processEvents();
    return ergebnis;
}

// The lines the log gained since `ab` (a byte offset of the log file).
QStringList neueLogzeilen(qint64 ab);
qint64 loggroesse();
