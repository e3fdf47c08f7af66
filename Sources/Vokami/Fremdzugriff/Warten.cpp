#include "Vokami/Fremdzugriff/Warten.h"

#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QPointer>

using namespace std::chrono_literals;

QCoro::Task<bool> pausiere(Planer& planer, QObject* kontext, int ms) {
    QPointer<QObject> wache(kontext);
    Zusage<bool> ende;
    planer.plane(ms, kontext, [ende] { ende.erfuelle(true); });
    // The scheduler drops the step with its context; the deadline then ends the wait.
    const auto r = co_await ende.warte(std::chrono::milliseconds(ms) + 60s);
    co_return r.has_value() && wache;
}
