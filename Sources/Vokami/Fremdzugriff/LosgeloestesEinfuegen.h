#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class Einfueger;

// A paste nobody waits for (the raw text after a revert, a history entry): started and left
// to run. Its failure goes to the log, as there is no one else to tell. Main thread.
QCoro::Task<> fuegeEinLosgeloest(Einfueger* einfueger, QString text);
