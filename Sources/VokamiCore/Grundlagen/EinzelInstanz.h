#pragma once

#include <QString>

// One running Vokami per user and settings folder: an flock on "vokami.instanz" in the
// settings folder, which every start sees whatever network namespace it runs in, and an
// abstract unix socket named by the user id and a hash of the settings folder. Neither
// depends on an environment folder (XDG_RUNTIME_DIR may be missing in one start and set in
// the next), and both go with their process, so a crashed run leaves no stale lock. The
// holder listens on the socket: a second start reaches the running program there
// (InstanzRuf). A name another user's process holds is logged; the flock alone keeps one
// instance then.
class EinzelInstanz {
public:
    EinzelInstanz();
    // `einstellungsOrdner`: the settings folder the lock is for (tests: a private one).
    explicit EinzelInstanz(QString einstellungsOrdner);
    ~EinzelInstanz();
    EinzelInstanz(const EinzelInstanz&) = delete;
    EinzelInstanz& operator=(const EinzelInstanz&) = delete;

    // "vokami-<uid>-<16 hex digits>", without the leading NUL of the abstract namespace.
    static QString name(const QString& einstellungsOrdner);
    const QString& name() const { return name_; }

    // True when this process now holds the lock; waits up to wartenMs for a running owner
    // to let go (a relaunch starts while the old process still shuts down).
    bool versuche(int wartenMs = 0);
    // The held socket, listening; -1 without it (not held, or another user holds the name).
    int deskriptor() const { return fd_; }

private:
    enum class Ausgang { gehalten, belegt, fremd };
    Ausgang binde();
    bool sperre();
    void gibFrei();

    QString ordner_;
    QString name_;
    int fd_ = -1;
    int sperre_ = -1; // the flocked file; -1 when not held
    bool gehalten_ = false;
    bool ohneSperrdatei_ = false; // told once that the file cannot be opened
};
