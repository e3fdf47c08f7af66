#pragma once

#include <QString>

#include <sys/types.h>

// Another local user (nobody) who made a folder first and listens on a socket file in it: a
// child process running as that user makes the folder (0777, as careless or hostile users
// do), binds the socket file there and counts the connections it is offered. Without
// `lauschen` it leaves a dead socket file, as a run of theirs that ended would. Needs root;
// the folders above must let that user through and the one above must let it write.
class FremderLauscher {
public:
    static constexpr uid_t uid = 65534;

    FremderLauscher(const QString& ordner, const QString& socketdatei, bool lauschen = true);
    ~FremderLauscher();
    FremderLauscher(const FremderLauscher&) = delete;
    FremderLauscher& operator=(const FremderLauscher&) = delete;

    // The folder and the socket file are there (and, when listening, taking connections).
    bool bereit() const { return bereit_; }
    // Ends the child; how many connections reached it, or -1 when it failed.
    int beende();

private:
    pid_t pid_ = -1;
    int steuerung_ = -1; // closing it ends the child
    int ergebnis_ = -1;  // the count comes back here
    bool bereit_ = false;
};
