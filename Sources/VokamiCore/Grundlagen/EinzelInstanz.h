#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One running Vokami per user: a lock file in $XDG_RUNTIME_DIR/vokami. A stale lock
// of a crashed process is taken over.
class EinzelInstanz {
public:
    EinzelInstanz();
    explicit EinzelInstanz(QString pfad);
    ~EinzelInstanz();

    // True when this process now holds the lock; waits up to wartenMs for a running owner
    // to let go (a relaunch starts while the old process still shuts down).
    bool versuche(int wartenMs = 0);

private:
    QString pfad_;
    std::unique_ptr<QLockFile> sperre_;
};
