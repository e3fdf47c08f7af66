#include "Plattform/Unix/MCPShellProzess.h"

#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::unique_ptr<MCPProzess> erzeugeMCPProzess() {
    return std::make_unique<MCPShellProzess>();
}

MCPShellProzess::MCPShellProzess(Plan plan)
    : plan_(std::move(plan)) {
    prozess_.setStandardErrorFile(QProcess::nullDevice());
    // Ending the group reaches what the server started, too.
    prozess_.setChildProcessModifier([] { ::setpgid(0, 0); });
    QObject::connect(&prozess_, &QProcess::readyReadStandardOutput, &prozess_, [this] {
        const QByteArray daten = prozess_.readAllStandardOutput();
        if (!daten.isEmpty() && beiDaten) beiDaten(daten);
    });
    QObject::connect(&prozess_, &QProcess::finished, &prozess_, [this] {
        signalAnGruppe(SIGTERM);
        if (beiEnde) beiEnde();
    });
}

MCPShellProzess::~MCPShellProzess() {
    QObject::disconnect(&prozess_, nullptr, nullptr, nullptr);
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
        if (QFileInfo(shell).isAbsolute() && QFileInfo(shell).isExecutable()) return shell;
    }
    return QStringLiteral("/bin/sh");
}

bool MCPShellProzess::starte(const QString& befehl) {
    if (prozess_.state() != QProcess::NotRunning || gruppe_ != 0) {
        fehlerText_ = QStringLiteral("bereits gestartet");
        return false;
    }
    const QStringList shell{anmeldeShell(), QStringLiteral("-lc"), befehl};
    if (plan_) sandkasten_ = plan_();
    if (sandkasten_)
        prozess_.start(sandkasten_->programm, sandkasten_->argumente(shell));
    else
        prozess_.start(shell.first(), shell.mid(1));
    if (!prozess_.waitForStarted(10000)) {
        fehlerText_ = prozess_.errorString();
        return false;
    }
    gruppe_ = static_cast<pid_t>(prozess_.processId());
    return true;
}

bool MCPShellProzess::schreibe(const QByteArray& daten) {
    if (prozess_.state() != QProcess::Running || endet_) return false;
    return prozess_.write(daten) == daten.size();
}

void MCPShellProzess::beende() {
    if (endet_ || prozess_.state() == QProcess::NotRunning) return;
    endet_ = true;
    prozess_.closeWriteChannel();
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
    return plan_ && sandkasten_ && plan_() != *sandkasten_;
}

void MCPShellProzess::signalAnGruppe(int signal) const {
    if (gruppe_ > 0) ::kill(-gruppe_, signal);
}
