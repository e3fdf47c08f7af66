#pragma once

#include "Plattform/Atspi/LaufendeLesungen.h"
#include "Plattform/Barrierefreiheit.h"

#include <atomic>
#include <functional>
#include <thread>

class AtspiVerbindung;

struct _GMainContext;
struct _GMainLoop;

// AT-SPI 2 through libatspi on a worker thread of its own (libatspi is not
// thread-safe): every read is queued to that thread's GLib loop and answers on its promise.
// The connection to the accessibility bus is made by the first read, not at start (it may
// hang there for a while on a loaded machine), and made again when it failed or broke;
// without one a read answers "nothing".
class AtspiBarrierefreiheit final : public Barrierefreiheit {
public:
    AtspiBarrierefreiheit();
    ~AtspiBarrierefreiheit() override;

    Zusage<std::optional<FokusElement>> fokus(qint64 pid) override;
    Zusage<bool> aktiviere() override;
    Zusage<std::optional<bool>> aktiviert() override;
    Zusage<Seitenlesung> dokumenttext(qint64 pid) override;
    Zusage<bool> waehleGanz(qint64 pid, QString erwartet) override;
    Zusage<UiLesung> bedienelemente(qint64 pid, int hoechstens) override;
    Zusage<UiSuche> findeKlickbar(qint64 pid, QString text) override;
    Zusage<UiDruck> druecke(qint64 pid, UiElement element) override;

private:
    void imFaden(std::function<void()> arbeit);
    // On the worker: whether libatspi may be used now (connects when needed).
    bool verbunden();

    _GMainContext* kontext_ = nullptr;
    _GMainLoop* schleife_ = nullptr;
    std::thread faden_;
    AtspiVerbindung* verbindung_ = nullptr; // the worker's, while it runs
    // While the worker tries to connect, reads answer "nothing" at once instead of
    // queueing behind a try that may hang.
    std::atomic<bool> verbindet_{false};
    LaufendeLesungen<std::optional<FokusElement>> fokusLesungen_;
    LaufendeLesungen<Seitenlesung> dokumentLesungen_;
};
