#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One running Vokami per user and settings folder: an abstract unix socket named by the
// user id and a hash of the settings folder. Its place depends on no environment folder
// (XDG_RUNTIME_DIR may be missing in one start and set in the next), and it goes with its
// process, so a crashed run leaves no stale lock. The holder listens on it: a second start
// reaches the running program there (InstanzRuf). A name another user's process holds is
// logged, and a lock file in the private settings folder takes its place.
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
    // The held socket, listening; -1 without it (not held, or held through the lock file).
    int deskriptor() const { return fd_; }

private:
    enum class Ausgang { gehalten, belegt, fremd };
    Ausgang binde();

    QString ordner_;
    QString name_;
    int fd_ = -1;
    std::unique_ptr<QLockFile> ersatz_;
};
