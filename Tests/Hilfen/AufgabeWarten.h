#pragma once

#include "Hilfen/Warten.h"

#include <QCoro/QCoroTask>

#include <optional>

// Runs a main-thread task to its end in real time (event loop), up to maxMs.
template <typename T>
std::optional<T> warteAufAufgabe(QCoro::Task<T>&& aufgabe, int maxMs = 15000) {
    std::optional<T> ergebnis;
    auto fortsetzung = std::move(aufgabe).then([&](T wert) { ergebnis = std::move(wert); });
    warteBis([&] { return ergebnis.has_value(); }, maxMs);
    return ergebnis;
}
