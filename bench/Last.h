#pragma once

#include <QProcess>
#include <QString>

// A busy machine: a disk writer syncing 1 MiB pieces into `ordner` and two busy
// processes per core; ended with the object. The load runs as a session of its own, as a
// build started in a terminal does; the scheduler then weighs it against the desktop's
// processes as one group. VOKAMI_LAST_SITZUNG=geteilt runs it inside the bench's own
// session instead, where every busy process weighs as much as the X server, the target
// and the program.
class Last {
public:
    // VOKAMI_LAST=platte or =rechner keeps only that half, to tell their effects apart.
    explicit Last(const QString& ordner);
    ~Last();
    Last(const Last&) = delete;
    Last& operator=(const Last&) = delete;

private:
    QProcess prozess_;
};
