#pragma once

#include "Plattform/Unix/Sandkasten.h"
#include "VokamiCore/MCP/MCPProzess.h"

#include <QProcess>

#include <functional>
#include <optional>

#include <sys/types.h>

// A tool server under the user's login shell (from the password database; /bin/sh when
// that names none), started as the leader of a new process group. Ending closes its
// standard input first, since well-behaved servers leave then; after 2 s the group gets
// SIGTERM, 1 s later SIGKILL. When the leader exits, what it left in its group gets
// SIGTERM; the destructor kills whatever of the group is still there. With a sandbox plan,
// the shell and all it starts run inside the sandbox the plan gives at the start (when it
// cannot be made, nothing runs, and fehlerText() gives what bwrap said), and the process is
// stale once the plan would differ or one of the sandbox's mounts is no longer where it was
// made: a place removed, renamed or saved anew outside takes the mount on it away with the
// old entry (the kernel detaches it), whatever inode the new entry gets.
class MCPShellProzess final : public MCPProzess {
public:
    using Plan = std::function<Sandkasten()>;
    explicit MCPShellProzess(Plan plan = {});
    ~MCPShellProzess() override;

    bool starte(const QString& befehl) override;
    QString fehlerText() const override { return fehlerText_; }
    bool schreibe(const QByteArray& daten) override;
    void beende() override;
    bool laeuft() const override;
    bool veraltet() const override;

    // The login shell the command lines run under.
    static QString anmeldeShell();

private:
    void signalAnGruppe(int signal) const;
    void nimmStoerung();
    bool sandkastenHaelt() const;

    Plan plan_;
    std::optional<Sandkasten> sandkasten_; // the one it was started in
    QProcess prozess_;
    pid_t gruppe_ = 0;
    QString fehlerText_;
    static constexpr qsizetype stoerungGrenze = 4096;
    QByteArray stoerung_; // standard error before the server's first output
    bool ausgabeGesehen_ = false;
    bool endet_ = false;
};
