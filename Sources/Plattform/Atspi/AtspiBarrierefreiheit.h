#pragma once

#include "Plattform/Atspi/LaufendeLesungen.h"
#include "Plattform/Barrierefreiheit.h"

#include <functional>
#include <thread>

struct _GMainContext;
struct _GMainLoop;

// AT-SPI 2 through libatspi on a worker thread of its own (libatspi is not
// thread-safe): every read is queued to that thread's GLib loop and answers on its promise.
class AtspiBarrierefreiheit final : public Barrierefreiheit {
public:
    AtspiBarrierefreiheit();
    ~AtspiBarrierefreiheit() override;

    Zusage<std::optional<FokusElement>> fokus(qint64 pid) override;
    Zusage<bool> aktiviere() override;
    Zusage<std::optional<bool>> aktiviert() override;
    Zusage<Seitenlesung> dokumenttext(qint64 pid) override;
    Zusage<UiLesung> bedienelemente(qint64 pid, int hoechstens) override;
    Zusage<UiSuche> findeKlickbar(qint64 pid, QString text) override;
    Zusage<UiDruck> druecke(qint64 pid, UiElement element) override;

private:
    void imFaden(std::function<void()> arbeit);

    _GMainContext* kontext_ = nullptr;
    _GMainLoop* schleife_ = nullptr;
    std::thread faden_;
    // Set by the worker before the constructor returns; false without an accessibility bus.
    bool verfuegbar_ = false;
    LaufendeLesungen<std::optional<FokusElement>> fokusLesungen_;
    LaufendeLesungen<Seitenlesung> dokumentLesungen_;
};
