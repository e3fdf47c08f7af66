#pragma once

#include "VokamiCore/Aktualisierung/Bereitstellung.h"
#include "VokamiCore/Aktualisierung/UpdateArchiv.h"
#include "VokamiCore/Aktualisierung/UpdateManifest.h"
#include "VokamiCore/Aktualisierung/UpdateVertrauen.h"
#include "VokamiCore/Aktualisierung/UpdateVerwerfung.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// Everything an update archive must pass before a byte of its contents is unpacked, done on
// the archive's bytes (in the updater, a read-only mapping of its file), and the unpacking that
// re-checks each file while writing it. CPU work: run it off the main thread.
namespace UpdatePruefung {

inline constexpr auto manifestName = "vokami-manifest.json";
inline constexpr auto manifestSignaturName = "vokami-manifest.sig";

struct Erwartung {
    QString angekuendigt;   // the version the server announced
    QString laufend;        // the running version
    QString plattform;      // "linux-x86_64"
    qint64 dateiGrenze = 0; // no single file larger than this
};

struct Paket {
    std::unique_ptr<UpdateArchiv> archiv;
    UpdateManifest manifest;
};

// The archive signature (archive key), then the manifest's (release key), its platform and
// version, then the archive's entries against it.
std::variant<Paket, UpdateVerwerfung> pruefe(QByteArray zip, const QString& signaturBase64,
                                             const UpdateVertrauen& vertrauen,
                                             const Erwartung& erwartung);

// Writes every listed file into the staging folder, each checked against its size and hash.
std::optional<UpdateVerwerfung> entpacke(Paket& paket, Bereitstellung& ziel);

} // namespace UpdatePruefung
