#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Runs the event loop until the condition holds or the deadline passes.
inline bool warteBis(const std::function<bool()>& bedingung, int maxMs = 5000) {
    QDeadlineTimer frist(maxMs);
    while (!bedingung()) {
        if (frist.hasExpired()) return bedingung();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
