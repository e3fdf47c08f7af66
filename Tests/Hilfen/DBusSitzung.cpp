/*
 * Forks a dbus-daemon that reports its address through a pipe, and ends it in the destructor. The
 * child leads its own process group, so the signals also reach processes that stayed in it. If the
 * daemon prints nothing, the address stays empty and laeuft() is false.
 */
#include "DBusSitzung.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

DBusSitzung::DBusSitzung() {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    const QByteArray ausgabe = "--print-address=" + QByteArray::number(rohr[1]);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // The pipe's write end must survive into the daemon, which prints its address there.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != rohr[1]) ::close(fd);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                 ausgabe.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(rohr[1]);
    QByteArray gelesen;
    char puffer[256];
    ssize_t n = 0;
    // Stops at the newline or at end of file, which a daemon that exits early causes because the
    // parent has closed its own write end.
    while (!gelesen.contains('\n') && (n = ::read(rohr[0], puffer, sizeof puffer)) > 0)
        gelesen.append(puffer, n);
    ::close(rohr[0]);
    adresse_ = QString::fromUtf8(gelesen.trimmed());
}

DBusSitzung::~DBusSitzung() {
    // pid_ is -1 when pipe or fork failed, and kill() with -1 would signal every process it may
    // reach.
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);
    QDeadlineTimer frist(3000);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (frist.hasExpired()) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        QThread::msleep(5);
    }
}
