#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Restarting Vokami when a change needs a new start (the interface language). A waiting
// shell outlives the program and starts the executable again 0.3 s later; the executable's
// path reaches it as an argument of its own, never inside the command text. The new copy
// waits for the single-instance lock that the old one still holds while it shuts down.
namespace Neustart {

struct Befehl {
    QString programm;
    QStringList argumente;
};

// The environment variable that tells the new copy to wait for the lock.
constexpr const char* wartenVariable = "VOKAMI_NEUSTART";

// What starts the executable at pfad again.
Befehl befehl(const QString& pfad);

// Asks (modal, in the run's language) and restarts when the user agrees.
void frageUndStarteNeu(QWidget* eltern = nullptr);
// Starts the waiting shell, then quits the application (the normal shut-down runs).
void starteNeu();
// The same for another executable: the launcher of a freshly installed version.
void starteNeu(const QString& programm);

} // namespace Neustart
