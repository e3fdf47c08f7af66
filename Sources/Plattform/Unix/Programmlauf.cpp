#include "Plattform/Unix/Programmlauf.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Programmlauf {
namespace {

constexpr int nachlaufMs = 200;           // reading after the program itself has exited
constexpr int gnadenfristMs = 1000;       // SIGTERM to SIGKILL
constexpr qsizetype obergrenze = 8 << 20; // output kept; the rest is read and dropped

struct Rohr {
    int lesen = -1;
    int schreiben = -1;
    bool oeffne() {
        int fd[2];
        if (::pipe2(fd, O_CLOEXEC) != 0) return false;
        lesen = fd[0];
        schreiben = fd[1];
        return true;
    }
    static void schliesse(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Rohr() {
        schliesse(lesen);
        schliesse(schreiben);
    }
};

int status(int roh) {
    if (WIFEXITED(roh)) return WEXITSTATUS(roh);
    if (WIFSIGNALED(roh)) return 128 + WTERMSIG(roh);
    return -1;
}

void gruppeSignal(pid_t gruppe, int signal) {
    if (gruppe > 0) ::kill(-gruppe, signal);
}

// Whether any process of the group still runs; a zombie waiting for its reaper does not.
bool gruppeLebt(pid_t gruppe) {
    if (::kill(-gruppe, 0) != 0) return false;
    const QStringList prozesse = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& p : prozesse) {
        QFile stat(QStringLiteral("/proc/") + p + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray zeile = stat.readAll();
        // "pid (comm) state ppid pgrp ...": comm may hold anything, so from the last ')'.
        const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
        if (felder.size() > 2 && felder[2].toInt() == gruppe && felder[0] != "Z") return true;
    }
    return false;
}

// SIGTERM to the group, SIGKILL after the grace; reaps the leader when it is still ours.
void beendeGruppe(pid_t gruppe, pid_t fuehrer, int* fuehrerStatus) {
    gruppeSignal(gruppe, SIGTERM);
    QDeadlineTimer frist(gnadenfristMs);
    while (!frist.hasExpired()) {
        if (fuehrerStatus && *fuehrerStatus < 0) {
            int roh = 0;
            if (::waitpid(fuehrer, &roh, WNOHANG) == fuehrer) *fuehrerStatus = roh;
        }
        if ((!fuehrerStatus || *fuehrerStatus >= 0) && !gruppeLebt(gruppe)) return;
        ::usleep(10000);
    }
    gruppeSignal(gruppe, SIGKILL);
    if (fuehrerStatus && *fuehrerStatus < 0) {
        int roh = 0;
        if (::waitpid(fuehrer, &roh, 0) == fuehrer) *fuehrerStatus = roh;
    }
}

// Hands the pipe to a reader in a session of its own that drops whatever the processes
// left behind still write, until the last of them closes it; without one their next
// write would end them (SIGPIPE). The reader outlives us; the shell that starts it is
// reaped here.
void gibAbflussAb(int lesen) {
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&aktionen, lesen, 3);
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    sigset_t keine;
    sigemptyset(&keine);
    posix_spawnattr_setsigmask(&attribute, &keine);
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    char sh[] = "/bin/sh";
    char c[] = "-c";
    char befehl[] = "cat <&3 >/dev/null 3<&- &";
    char* argv[] = {sh, c, befehl, nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, sh, &aktionen, &attribute, argv, environ) == 0) {
        int roh = 0;
        while (::waitpid(pid, &roh, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
}

// A write into a pipe whose reader is gone ends this process with SIGPIPE unless the
// process ignores it; the program does, but a caller's process need not. The signal is
// blocked for this thread while writing and a SIGPIPE the write raised is taken back, so
// the write only fails with EPIPE.
ssize_t schreibeOhneSigpipe(int fd, const char* daten, size_t n) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t vorher;
    ::pthread_sigmask(SIG_BLOCK, &pipe, &vorher);
    sigset_t wartend;
    sigpending(&wartend);
    const bool warSchonDa = sigismember(&wartend, SIGPIPE) == 1;
    const ssize_t w = ::write(fd, daten, n);
    const int fehler = errno;
    if (w < 0 && fehler == EPIPE && !warSchonDa) {
        const timespec sofort{};
        while (::sigtimedwait(&pipe, nullptr, &sofort) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    errno = fehler;
    return w;
}

void lies(int fd, QByteArray& ausgabe, bool& zu) {
    char puffer[65536];
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n > 0) {
        const qsizetype platz = obergrenze - ausgabe.size();
        if (platz > 0) ausgabe.append(puffer, std::min<qsizetype>(platz, n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        zu = true;
    }
}

} // namespace

Programmergebnis fuehreAus(const QString& programm, const QStringList& argumente, int fristMs,
                           const QByteArray& eingabe, Zurueckgelassenes rest) {
    const bool lassen = rest == Zurueckgelassenes::lassen;
    Programmergebnis e;
    Rohr aus;
    Rohr ein;
    if (!aus.oeffne() || (!eingabe.isEmpty() && !ein.oeffne())) {
        e.startfehler = QString::fromLocal8Bit(std::strerror(errno));
        return e;
    }
    std::vector<QByteArray> texte;
    texte.push_back(QFile::encodeName(programm));
    for (const QString& a : argumente)
        texte.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (auto& t : texte)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    if (ein.lesen >= 0)
        posix_spawn_file_actions_adddup2(&aktionen, ein.lesen, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&aktionen, aus.schreiben, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&aktionen, aus.schreiben, STDERR_FILENO);
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    // A group of its own, so a time-out reaches what the program started, too; default
    // signal handling, whatever this process ignores (SIGPIPE).
    sigset_t standard;
    sigemptyset(&standard);
    sigaddset(&standard, SIGPIPE);
    sigset_t keine;
    sigemptyset(&keine);
    posix_spawnattr_setsigdefault(&attribute, &standard);
    posix_spawnattr_setsigmask(&attribute, &keine);
    // A session is a group too: the time-out reaches what was started in it either way.
    posix_spawnattr_setpgroup(&attribute, 0);
    posix_spawnattr_setflags(&attribute, (lassen ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP) |
                                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int fehler =
        ::posix_spawnp(&pid, argv.front(), &aktionen, &attribute, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
    if (fehler != 0) {
        e.startfehler = QString::fromLocal8Bit(std::strerror(fehler));
        return e;
    }
    e.gestartet = true;
    Rohr::schliesse(aus.schreiben);
    Rohr::schliesse(ein.lesen);
    if (ein.schreiben >= 0) ::fcntl(ein.schreiben, F_SETFL, O_NONBLOCK);

    QDeadlineTimer frist(fristMs);
    QDeadlineTimer nachlauf;
    int roh = -1;
    bool zu = false;
    qsizetype geschrieben = 0;
    while (true) {
        if (roh < 0) {
            int r = 0;
            if (::waitpid(pid, &r, WNOHANG) == pid) {
                roh = r;
                nachlauf = QDeadlineTimer(nachlaufMs);
            }
        }
        if (roh >= 0 && (zu || nachlauf.hasExpired())) break;
        if (roh < 0 && frist.hasExpired()) {
            e.zeitueberschritten = true;
            break;
        }
        // A closed output alone ends nothing: the program may run on without it.
        pollfd fds[2] = {{zu ? -1 : aus.lesen, POLLIN, 0}, {ein.schreiben, POLLOUT, 0}};
        const int n = ::poll(fds, 2, 20);
        if (n <= 0) continue;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) lies(aus.lesen, e.ausgabe, zu);
        if (fds[1].revents) {
            const ssize_t w =
                (fds[1].revents & POLLOUT)
                    ? schreibeOhneSigpipe(ein.schreiben, eingabe.constData() + geschrieben,
                                          static_cast<size_t>(eingabe.size() - geschrieben))
                    : -1;
            if (w > 0) geschrieben += w;
            if ((w < 0 && errno != EAGAIN && errno != EINTR) || geschrieben >= eingabe.size() ||
                (fds[1].revents & (POLLERR | POLLHUP)))
                Rohr::schliesse(ein.schreiben);
        }
    }
    Rohr::schliesse(ein.schreiben);
    // Whatever is left of the group (a background child, or everything at the time-out).
    const bool zurueckLassen = lassen && !e.zeitueberschritten;
    if (!zurueckLassen) beendeGruppe(pid, pid, &roh);
    // What was written before the end may still be in the pipe; a process that left the
    // group may hold it open, so read only what is there.
    ::fcntl(aus.lesen, F_SETFL, O_NONBLOCK);
    while (!zu) {
        const qsizetype vorher = e.ausgabe.size();
        lies(aus.lesen, e.ausgabe, zu);
        if (e.ausgabe.size() == vorher) break;
    }
    if (zurueckLassen && !zu) {
        ::fcntl(aus.lesen, F_SETFL, 0); // the reader blocks on it
        gibAbflussAb(aus.lesen);
    }
    e.status = status(roh);
    return e;
}

QString anmeldeShell() {
    std::vector<char> puffer(16384);
    passwd eintrag{};
    passwd* gefunden = nullptr;
    if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
        gefunden && gefunden->pw_shell) {
        const QFileInfo shell(QString::fromLocal8Bit(gefunden->pw_shell));
        const QString name = shell.fileName();
        if (shell.isAbsolute() && shell.isExecutable() && name != QLatin1String("nologin") &&
            name != QLatin1String("false"))
            return shell.filePath();
    }
    return QStringLiteral("/bin/bash");
}

} // namespace Programmlauf
