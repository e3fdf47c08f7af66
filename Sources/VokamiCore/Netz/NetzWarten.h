#pragma once

#include <QCoro/QCoroTask>

#include <stop_token>

class Planer;
class QNetworkReply;

// Small awaitables of the network code; main thread only.
namespace NetzWarten {
// Waits ms on the planner; false when the stop token fired first.
QCoro::Task<bool> pause(Planer& planer, int ms, std::stop_token stop);
// Waits until the reply has new data, new headers, has finished or is gone.
QCoro::Task<> regung(QNetworkReply* reply);
// Waits until the reply has finished or is gone. Awaiting the reply itself would never
// resume when its network manager deletes it first (the coroutine frame would leak).
QCoro::Task<> ende(QNetworkReply* reply);
} // namespace NetzWarten
