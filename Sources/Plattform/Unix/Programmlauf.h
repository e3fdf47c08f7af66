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
// SIGTERM, a second later SIGKILL. When the program itself exits, whatever it left
// running in its group is ended the same way: output is read until the pipe closes or a
// short grace passes, so a background child holding the pipe never stalls the caller.
namespace Programmlauf {

Programmergebnis fuehreAus(const QString& programm, const QStringList& argumente, int fristMs,
                           const QByteArray& eingabe = {});

// The user's login shell from the password database; /bin/bash when it names none or a
// shell that refuses logins.
QString anmeldeShell();

} // namespace Programmlauf
