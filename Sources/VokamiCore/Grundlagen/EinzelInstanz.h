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

    // True when this process now holds the lock.
    bool versuche();

private:
    QString pfad_;
    std::unique_ptr<QLockFile> sperre_;
};
