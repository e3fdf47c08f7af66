#pragma once

#include "VokamiCore/Aktualisierung/Eintragsleser.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// One new version being put in place: a private staging folder (0700) beside the installed
// versions. Files are created only inside it, never through a symlink, never over an
// existing name. Destroying it before the switch removes the staging folder and nothing
// else. schreibe() and sichere() may run on a worker thread; schalteUm() on the main thread.
class Bereitstellung {
public:
    struct Geschrieben {
        qint64 bytes = 0;  // stops at the limit given; -1: the reader failed
        QByteArray sha256; // of the bytes written
        QString fehler;    // non-empty: nothing usable was written
    };

    virtual ~Bereitstellung() = default;
    // Creates `pfad` (relative, checked) with its parent folders and copies the reader into
    // it, at most `hoechstens` bytes, then sets `modus`.
    virtual Geschrieben schreibe(const QString& pfad, Eintragsleser& quelle, qint64 hoechstens,
                                 int modus) = 0;
    // The file the archive is downloaded into, at the top of the staging folder: made new
    // (never through a link, never over a name), open for reading and writing, unbuffered.
    // nullptr and `fehler` set when it cannot be made. It never becomes part of the version:
    // sichere() removes it, and so does destroying the staging folder.
    virtual std::unique_ptr<QFile> neuesArchiv(QString& fehler) = 0;
    // Removes the archive file if there is one, then puts everything written on disk; empty
    // on success, else the reason. Slow on a busy disk, so the worker calls it before the
    // switch.
    virtual QString sichere() = 0;
    // Moves the staging folder to versions/<version> and points "current" at it, atomically.
    // Empty on success, else the reason; on failure the installed version is unchanged.
    virtual QString schalteUm(const QString& version) = 0;
    // The program to start after the switch: <root>/current/bin/vokami.
    virtual QString programm() const = 0;
};
