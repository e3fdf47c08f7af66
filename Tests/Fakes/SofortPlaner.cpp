/*
 * Records the requested delay, then queues the step with a zero timer.
 */
#include "Fakes/SofortPlaner.h"

#include <QTimer>

void SofortPlaner::plane(int ms, QObject* kontext, std::function<void()> schritt) {
    verzoegerungen_.push_back(ms);
    QTimer::singleShot(0, kontext, std::move(schritt));
}
