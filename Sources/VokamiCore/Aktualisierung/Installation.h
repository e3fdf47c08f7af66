#pragma once

#include "VokamiCore/Aktualisierung/Bereitstellung.h"
#include "VokamiCore/Aktualisierung/UpdateAus.h"

#include <QString>

#include <memory>
#include <optional>

// The per-user install tree the running program came from:
//   <root>/versions/<v>/bin/vokami, <root>/current -> versions/<v> (relative symlink).
class Installation {
public:
    virtual ~Installation() = default;
    // nullopt when this run may update itself.
    virtual std::optional<UpdateAus> ausGrund() const = 0;
    // A new staging folder under versions/; nullptr and `fehler` set when it cannot be made.
    virtual std::unique_ptr<Bereitstellung> bereite(QString& fehler) = 0;
};

// Linux: the tree around /proc/self/exe (VerzeichnisInstallation). `rootErlaubt` only for
// test programs run as root in containers.
std::unique_ptr<Installation> erzeugeInstallation(bool rootErlaubt = false);
