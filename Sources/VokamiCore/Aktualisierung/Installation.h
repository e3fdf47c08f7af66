#pragma once

#include "VokamiCore/Aktualisierung/Bereitstellung.h"
#include "VokamiCore/Aktualisierung/UpdateAus.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What one clean-up of the install tree did: entries relative to the tree's root.
struct Aufraeumen {
    QStringList entfernt;
    QStringList fehler; // "<entry>: <reason>"
};

// The per-user install tree the running program came from:
//   <root>/versions/<v>/bin/vokami, <root>/current -> versions/<v> (relative symlink).
class Installation {
public:
    virtual ~Installation() = default;
    // nullopt when this run may update itself.
    virtual std::optional<UpdateAus> ausGrund() const = 0;
    // A new staging folder under versions/; nullptr and `fehler` set when it cannot be made.
    virtual std::unique_ptr<Bereitstellung> bereite(QString& fehler) = 0;
    // The clean-up at start, as a job that owns what it needs and may run on a worker thread
    // (removing a version is a long file walk): it removes what interrupted updates left
    // and every version older than the previous one, and keeps the current, the previous
    // and the running version. Only entries of this user inside the tree, never through a
    // link; a folder this object is staging into right now stays.
    virtual std::function<Aufraeumen()> aufraeumen() const = 0;
};

// Linux: the tree around /proc/self/exe (VerzeichnisInstallation). `rootErlaubt` only for
// test programs run as root in containers.
std::unique_ptr<Installation> erzeugeInstallation(bool rootErlaubt = false);
