/*
 * Runs each step once through a Qt timer bound to the context object.
 */
#include "VokamiCore/Grundlagen/Planer.h"

#include <QTimer>

void QtPlaner::plane(int ms, QObject* kontext, std::function<void()> schritt) {
    QTimer::singleShot(ms, kontext, std::move(schritt));
}

Planer& standardPlaner() {
    static QtPlaner planer;
    return planer;
}
