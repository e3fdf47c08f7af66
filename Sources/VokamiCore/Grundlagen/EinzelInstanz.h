#pragma once

#include "VokamiCore/Grundlagen/PrivaterOrdner.h"

#include <QString>

// One running Vokami per user and settings folder: an flock on "vokami.instanz" in the
// settings folder, which every start sees whatever network namespace it runs in, and a
// unix socket file "vokami.ruf" (0600) beside it, in that private (0700) folder, so only
// its user reaches it. The folder is checked first (PrivaterOrdner): in one that is not the
// user's alone nothing is opened, bound or connected to. Neither depends on an environment
// folder (XDG_RUNTIME_DIR may be missing in one start and set in the next). The flock goes
// with its process, so a crashed run leaves no stale lock; its socket file is replaced by
// the next holder. The holder listens on the socket: a second start reaches the running
// program there (InstanzRuf).
class EinzelInstanz {
public:
    EinzelInstanz();
    // `einstellungsOrdner`: the settings folder the lock is for (tests: a private one).
    explicit EinzelInstanz(QString einstellungsOrdner);
    ~EinzelInstanz();
    EinzelInstanz(const EinzelInstanz&) = delete;
    EinzelInstanz& operator=(const EinzelInstanz&) = delete;

    // The socket file of the settings folder as the file system resolves the folder.
    static QString name(const QString& einstellungsOrdner);
    const QString& name() const { return name_; }
    // A connected descriptor to the socket file `name`, or -1 (nothing listens, or the
    // caller may not reach it). Paths longer than a socket address holds work as well.
    static int verbinde(const QString& name);

    // True when this process now holds the lock; waits up to wartenMs for a running owner
    // to let go (a relaunch starts while the old process still shuts down). False also
    // when the folder is not the user's alone: then ordner() says why.
    bool versuche(int wartenMs = 0);
    // What the check of the settings folder found (privat until versuche() ran).
    const PrivaterOrdner& ordner() const { return befund_; }
    // The held socket, listening; -1 without it.
    int deskriptor() const { return fd_; }

private:
    bool binde();
    bool sperre();
    void gibFrei();

    QString ordner_;
    QString name_;
    PrivaterOrdner befund_;
    int fd_ = -1;
    int sperre_ = -1; // the flocked file; -1 when not held
    bool gehalten_ = false;
    bool ohneSperrdatei_ = false; // told once that the file cannot be opened
    bool ohneSocket_ = false;     // told once that the folder is not fit for the socket
};
