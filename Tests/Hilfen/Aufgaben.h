#pragma once

#include "Hilfen/Warten.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Runs coroutines from tests and keeps their result or exception (QCoro::waitFor would lose
// an exception and never return).
template <typename T> struct Lauf {
    std::optional<T> wert;
    std::exception_ptr fehler;
    bool fertig = false;
};

template <> struct Lauf<void> {
    std::exception_ptr fehler;
    bool fertig = false;
};

namespace AufgabenDetail {
template <typename T> QCoro::Task<> sammle(QCoro::Task<T> aufgabe, std::shared_ptr<Lauf<T>> lauf) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(aufgabe);
        else
            lauf->wert.emplace(co_await std::move(aufgabe));
    } catch (...) {
        lauf->fehler = std::current_exception();
    }
    lauf->fertig = true;
}
} // namespace AufgabenDetail

// Starts the task; the test keeps running the event loop itself.
template <typename T> std::shared_ptr<Lauf<T>> starte(QCoro::Task<T> aufgabe) {
    auto lauf = std::make_shared<Lauf<T>>();
    AufgabenDetail::sammle(std::move(aufgabe), lauf);
    return lauf;
}

// Waits for a started task and returns its value or rethrows its exception.
template <typename T> T ergebnisVon(const std::shared_ptr<Lauf<T>>& lauf, int maxMs = 10000) {
    if (!warteBis([&] { return lauf->fertig; }, maxMs))
        throw std::runtime_error("Aufgabe nicht fertig geworden");
    if (lauf->fehler) std::rethrow_exception(lauf->fehler);
    if constexpr (!std::is_void_v<T>) return std::move(*lauf->wert);
}

template <typename T> T ergebnis(QCoro::Task<T> aufgabe, int maxMs = 10000) {
    return ergebnisVon(starte(std::move(aufgabe)), maxMs);
}
