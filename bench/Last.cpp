/*
 * Builds one shell command from the enabled halves, runs it in a process group of its own and
 * kills that whole group on destruction.
 */
#include "Last.h"

#include <QThread>

#include <csignal>

#include <unistd.h>

Last::Last(const QString& ordner) {
    const QByteArray nur = qgetenv("VOKAMI_LAST");
    QString skript;
    if (nur != "rechner")
        skript += QStringLiteral("while :; do dd if=/dev/zero of='%1/last.bin' bs=1M "
                                 "count=64 oflag=dsync status=none; done & ")
                      .arg(ordner);
    if (nur != "platte")
        skript += QStringLiteral("for i in $(seq %1); do sha256sum /dev/zero & done; ")
                      .arg(2 * QThread::idealThreadCount());
    // Without the wait the shell would exit with its jobs still running in the background, and the
    // destructor would have no process id left to reach their group by.
    skript += QStringLiteral("wait");
    if (qgetenv("VOKAMI_LAST_SITZUNG") != "geteilt")
        prozess_.setChildProcessModifier([] { ::setsid(); });
    else
        prozess_.setChildProcessModifier([] { ::setpgid(0, 0); });
    prozess_.start(QStringLiteral("sh"), {QStringLiteral("-c"), skript});
    prozess_.waitForStarted();
}

Last::~Last() {
    // The shell leads the group its workers run in.
    if (const auto pid = static_cast<pid_t>(prozess_.processId()); pid > 0) ::kill(-pid, SIGKILL);
    prozess_.waitForFinished(5000);
}
