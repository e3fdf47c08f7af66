#pragma once

#include "VokamiCore/Aktualisierung/Installation.h"

#include <QString>

// The per-user install tree around a program path <root>/versions/<v>/bin/vokami (the
// running program's /proc/self/exe in production). Self-update is on only when that layout
// holds, "current" is a symlink, every part is owned by the user and writable by no-one
// else, and the user is not root. bereite() does not re-check; it may run on any thread.
class VerzeichnisInstallation final : public Installation {
public:
    explicit VerzeichnisInstallation(QString programmPfad, bool rootErlaubt = false);

    std::optional<UpdateAus> ausGrund() const override;
    std::unique_ptr<Bereitstellung> bereite(QString& fehler) override;

    // <root>, or empty when the path is not in the layout.
    const QString& wurzel() const { return wurzel_; }

private:
    QString programm_;
    QString wurzel_;
    bool rootErlaubt_;
};
