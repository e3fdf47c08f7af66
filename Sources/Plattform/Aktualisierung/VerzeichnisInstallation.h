#pragma once

#include "VokamiCore/Aktualisierung/Installation.h"

#include <QSet>
#include <QString>

#include <memory>
#include <mutex>

// The per-user install tree around a program path <root>/versions/<v>/bin/vokami (the
// running program's /proc/self/exe in production). Self-update is on only when that layout
// holds, "current" is a symlink, every part is owned by the user and writable by no-one
// else, and the user is not root. bereite() does not re-check; it may run on any thread.
class VerzeichnisInstallation final : public Installation {
public:
    explicit VerzeichnisInstallation(QString programmPfad, bool rootErlaubt = false);

    std::optional<UpdateAus> ausGrund() const override;
    std::unique_ptr<Bereitstellung> bereite(QString& fehler) override;
    // Entries: versions/.staging-* folders and .current-* links of interrupted updates;
    // versions/<v> folders (a name that starts with a digit) older than the previous
    // version, which is the newest one older than what "current" points to.
    std::function<Aufraeumen()> aufraeumen() const override;

    // <root>, or empty when the path is not in the layout.
    const QString& wurzel() const { return wurzel_; }

private:
    // The staging folders this object made: never a leftover, whatever runs when.
    struct EigeneStagings {
        std::mutex sperre; // held from mkdtemp until the name is in, and around a removal
        QSet<QString> namen;
    };
    static Aufraeumen raeumeAuf(const QString& wurzelPfad, const QString& laufend,
                                EigeneStagings& eigene);

    QString programm_;
    QString wurzel_;
    QString laufend_; // the version folder the program runs from
    bool rootErlaubt_;
    std::shared_ptr<EigeneStagings> eigene_ = std::make_shared<EigeneStagings>();
};
