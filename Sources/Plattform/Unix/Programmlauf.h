#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What became of one program run.
struct Programmergebnis {
    bool gestartet = false;
    QString startfehler;             // why it did not start
    int status = -1;                 // exit status; 128 + signal number when killed
    bool zeitueberschritten = false; // ended by the time-out
    QByteArray ausgabe;              // standard output and error, interleaved as written

    bool erfolgreich() const { return gestartet && !zeitueberschritten && status == 0; }
};

// Runs one program directly (no shell) as the leader of a process group of its own, with
// standard output and error on one pipe and `eingabe` on its standard input (else
// /dev/null). Blocking: call it off the main thread. At the time-out the whole group gets
// SIGTERM, a second later SIGKILL. When the program itself exits, output is read until the
// pipe closes or a short grace passes, so a background child holding the pipe never
// stalls the caller; what it left running is ended the same way, or left alone.
namespace Programmlauf {

// What becomes of the processes the program leaves running when it exits by itself.
enum class Zurueckgelassenes {
    beenden, // ended with the group
    // Keep running: the program starts a session of its own, so they outlive us too, and
    // what they still write to the pipe is read and dropped by a reader of their own.
    lassen,
};

Programmergebnis fuehreAus(const QString& programm, const QStringList& argumente, int fristMs,
                           const QByteArray& eingabe = {},
                           Zurueckgelassenes rest = Zurueckgelassenes::beenden);

// The user's login shell from the password database; /bin/bash when it names none or a
// shell that refuses logins.
QString anmeldeShell();

} // namespace Programmlauf
