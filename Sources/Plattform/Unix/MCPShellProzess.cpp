/*
 * Runs a command line under the login shell in a process group of its own, directly or inside the
 * sandbox a plan gives, and passes its output on through callbacks. starte() fixes the sandbox and
 * the group id, which the later signals and the staleness check depend on. Standard output goes to
 * beiDaten as it arrives, and the end of the process is reported through beiEnde. beende() only
 * begins the shutdown and returns; timers carry it on, so the event loop must keep running.
 * veraltet() compares the sandbox in use with a fresh plan and with the mounts the kernel shows.
 */
#include "Plattform/Unix/MCPShellProzess.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>
#include <vector>

// Without a plan the shell starts directly and veraltet() stays false.
std::unique_ptr<MCPProzess> erzeugeMCPProzess() {
    return std::make_unique<MCPShellProzess>();
}

MCPShellProzess::MCPShellProzess(Plan plan)
    : plan_(std::move(plan)) {
    // In a sandbox, what bwrap says when it cannot make it is kept (read and dropped once
    // the server has said anything); a server's own chatter is never kept.
    if (!plan_) prozess_.setStandardErrorFile(QProcess::nullDevice());
    // Ending the group reaches what the server started, too.
    prozess_.setChildProcessModifier([] { ::setpgid(0, 0); });
    QObject::connect(&prozess_, &QProcess::readyReadStandardOutput, &prozess_, [this] {
        const QByteArray daten = prozess_.readAllStandardOutput();
        // Set before the callback runs: from here on standard error is dropped, and a later exit
        // is no longer taken for a sandbox that could not be made.
        if (!daten.isEmpty()) ausgabeGesehen_ = true;
        if (!daten.isEmpty() && beiDaten) beiDaten(daten);
    });
    QObject::connect(&prozess_, &QProcess::readyReadStandardError, &prozess_,
                     [this] { nimmStoerung(); });
    QObject::connect(&prozess_, &QProcess::finished, &prozess_, [this] {
        // Fetches what is still unread first, since the check below needs the whole message.
        nimmStoerung();
        // bwrap names itself in what it says; the server never ran then.
        if (sandkasten_ && !ausgabeGesehen_ && stoerung_.startsWith("bwrap: "))
            fehlerText_ = QStringLiteral("Sandkasten nicht angelegt: ") +
                          QString::fromLocal8Bit(stoerung_).trimmed();
        signalAnGruppe(SIGTERM);
        // Called last, so the callback already finds the final fehlerText().
        if (beiEnde) beiEnde();
    });
}

MCPShellProzess::~MCPShellProzess() {
    // Waiting below can emit finished, which would call beiEnde on an object being destroyed.
    QObject::disconnect(&prozess_, nullptr, nullptr, nullptr);
    // Sent whatever the leader's state, since its children may outlive it. The kill() below also
    // covers a process whose group was not yet recorded.
    signalAnGruppe(SIGKILL);
    if (prozess_.state() != QProcess::NotRunning) {
        prozess_.kill();
        prozess_.waitForFinished(1000);
    }
}

QString MCPShellProzess::anmeldeShell() {
    std::vector<char> puffer(16384);
    passwd eintrag{};
    passwd* gefunden = nullptr;
    if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
        gefunden && gefunden->pw_shell) {
        const QString shell = QString::fromLocal8Bit(gefunden->pw_shell);
        // An entry that is relative or not executable is passed over for /bin/sh.
        if (QFileInfo(shell).isAbsolute() && QFileInfo(shell).isExecutable()) return shell;
    }
    return QStringLiteral("/bin/sh");
}

bool MCPShellProzess::starte(const QString& befehl) {
    // gruppe_ is never reset, so an object that has run once cannot start again, even after its
    // process ended. After a failed start it is still 0 and another try is allowed.
    if (prozess_.state() != QProcess::NotRunning || gruppe_ != 0) {
        fehlerText_ = QStringLiteral("bereits gestartet");
        return false;
    }
    const QStringList shell{anmeldeShell(), QStringLiteral("-lc"), befehl};
    // Asked at the start and kept, because veraltet() compares later plans with the one really
    // used.
    if (plan_) sandkasten_ = plan_();
    if (sandkasten_)
        prozess_.start(sandkasten_->programm, sandkasten_->argumente(shell));
    else
        prozess_.start(shell.first(), shell.mid(1));
    if (!prozess_.waitForStarted(10000)) {
        fehlerText_ = prozess_.errorString();
        return false;
    }
    // The child made itself group leader before the program ran, so its process id is the group id
    // as well.
    gruppe_ = static_cast<pid_t>(prozess_.processId());
    return true;
}

bool MCPShellProzess::schreibe(const QByteArray& daten) {
    // After beende() the write channel is closing, so nothing more is taken. True means QProcess
    // accepted all bytes, not that the server has read them.
    if (prozess_.state() != QProcess::Running || endet_) return false;
    return prozess_.write(daten) == daten.size();
}

void MCPShellProzess::beende() {
    // A second call does nothing, so the timers are set only once.
    if (endet_ || prozess_.state() == QProcess::NotRunning) return;
    endet_ = true;
    prozess_.closeWriteChannel();
    // prozess_ is the timers' context object, so they lapse when this object is destroyed. A
    // server that ignores everything is killed about 3 s after the call.
    QTimer::singleShot(2000, &prozess_, [this] {
        if (prozess_.state() == QProcess::NotRunning) return;
        signalAnGruppe(SIGTERM);
        QTimer::singleShot(1000, &prozess_, [this] {
            if (prozess_.state() != QProcess::NotRunning) signalAnGruppe(SIGKILL);
        });
    });
}

bool MCPShellProzess::laeuft() const {
    return prozess_.state() != QProcess::NotRunning;
}

bool MCPShellProzess::veraltet() const {
    // False without a plan or before a start. Once the sandboxed process is gone its /proc entries
    // are too, so the check fails and it counts as stale.
    return plan_ && sandkasten_ && (plan_() != *sandkasten_ || !sandkastenHaelt());
}

namespace {

// A mount point as /proc/<pid>/mountinfo writes it: blanks, tabs, line feeds and
// backslashes as three octal digits.
QString mountPunkt(const QByteArray& feld) {
    QByteArray klar;
    for (qsizetype i = 0; i < feld.size(); ++i) {
        // "/a\040b" becomes "/a b": octal 040 is 32, a blank, and i skips the three digits. A
        // backslash without three octal digits after it is kept as it is.
        if (feld[i] == '\\' && i + 3 < feld.size()) {
            bool zahl = false;
            const int wert = feld.mid(i + 1, 3).toInt(&zahl, 8);
            if (zahl) {
                klar += static_cast<char>(wert);
                i += 3;
                continue;
            }
        }
        klar += feld[i];
    }
    return QFile::decodeName(klar);
}

} // namespace

bool MCPShellProzess::sandkastenHaelt() const {
    // bwrap itself stays outside; the process it started runs in the sandbox.
    QFile kinder(QStringLiteral("/proc/%1/task/%1/children").arg(gruppe_));
    // Also guards against a process that has not started. Any /proc file that cannot be read means
    // the sandbox does not hold.
    if (gruppe_ <= 0 || !kinder.open(QIODevice::ReadOnly)) return false;
    const QByteArray kind = kinder.readAll().trimmed().split(' ').value(0);
    QFile tabelle(QStringLiteral("/proc/") + QString::fromLatin1(kind) +
                  QStringLiteral("/mountinfo"));
    if (kind.isEmpty() || !tabelle.open(QIODevice::ReadOnly)) return false;
    QSet<QString> punkte;
    for (const QByteArray& zeile : tabelle.readAll().split('\n')) {
        const QList<QByteArray> felder = zeile.split(' ');
        // The fifth field is the mount point: in "36 35 98:0 / /mnt rw" it is "/mnt". The empty
        // piece after the last line feed is too short and drops out.
        if (felder.size() > 4) punkte.insert(mountPunkt(felder[4]));
    }
    // Each place must itself be a mount point; lying below one is not enough.
    return std::all_of(sandkasten_->orte.cbegin(), sandkasten_->orte.cend(),
                       [&](const Sandkasten::Ort& o) { return punkte.contains(o.pfad); });
}

void MCPShellProzess::nimmStoerung() {
    // Read even when nothing is kept, so QProcess does not pile it up. With 4000 bytes held, at
    // most 96 more are added.
    const QByteArray daten = prozess_.readAllStandardError();
    if (!ausgabeGesehen_ && stoerung_.size() < stoerungGrenze)
        stoerung_ += daten.left(stoerungGrenze - stoerung_.size());
}

void MCPShellProzess::signalAnGruppe(int signal) const {
    // With 0, kill() would signal this process's own group, so nothing is sent before a start.
    if (gruppe_ > 0) ::kill(-gruppe_, signal);
}
