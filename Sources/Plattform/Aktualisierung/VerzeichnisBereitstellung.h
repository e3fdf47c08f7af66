#pragma once

#include "VokamiCore/Aktualisierung/Bereitstellung.h"

#include <QString>

// Staging folder versions/.staging-XXXXXX (mkdtemp, 0700) of a per-user install tree. Owns
// its directory descriptors. Files: openat(O_CREAT|O_EXCL|O_NOFOLLOW) through folder
// descriptors. Switch: renameat2(RENAME_NOREPLACE) to versions/<v>, then a new relative
// symlink renamed over "current", then fsync of both folders. The downloaded archive is
// the staging folder's ".vokami-archiv.zip" until sichere().
class VerzeichnisBereitstellung final : public Bereitstellung {
public:
    // Takes ownership of the descriptors.
    VerzeichnisBereitstellung(QString wurzelPfad, int wurzel, int versionen, int staging,
                              QString stagingName);
    ~VerzeichnisBereitstellung() override;
    VerzeichnisBereitstellung(const VerzeichnisBereitstellung&) = delete;
    VerzeichnisBereitstellung& operator=(const VerzeichnisBereitstellung&) = delete;

    Geschrieben schreibe(const QString& pfad, Eintragsleser& quelle, qint64 hoechstens,
                         int modus) override;
    std::unique_ptr<QFile> neuesArchiv(QString& fehler) override;
    QString sichere() override;
    QString schalteUm(const QString& version) override;
    QString programm() const override;

    const QString& stagingName() const { return stagingName_; }

private:
    QString raeumeAltlastWeg(const QString& version);

    QString wurzelPfad_;
    int wurzel_;
    int versionen_;
    int staging_;
    bool gesichert_ = false;
    QString stagingName_; // empty once switched
};
