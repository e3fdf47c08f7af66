#pragma once

#include <QCoro/QCoroTask>

class Planer;
class QObject;

// A fixed pause on the main thread through the pipeline's scheduler (a fake clock in
// tests). False when the context died before the pause ended.
QCoro::Task<bool> pausiere(Planer& planer, QObject* kontext, int ms);
