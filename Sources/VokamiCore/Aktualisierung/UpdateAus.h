#pragma once

#include "VokamiCore/Texte/Lokalisierung.h"

#include <QString>

// Why self-update is off in this run. The update page shows textKey(); the log gets
// logText().
enum class UpdateAus {
    keineSchluessel,   // built without the two public keys
    keineInstallation, // not started from ~/.local/lib/vokami/versions/<v>/bin/vokami
    rechte,            // the install tree is not the user's alone
    root,              // running as root
};

namespace UpdateAusText {
inline QString textKey(UpdateAus grund) {
    switch (grund) {
    case UpdateAus::keineSchluessel:
        return Lokalisierung::schluessel("update.aus.schluessel");
    case UpdateAus::keineInstallation:
        return Lokalisierung::schluessel("update.aus.installation");
    case UpdateAus::rechte:
        return Lokalisierung::schluessel("update.aus.rechte");
    case UpdateAus::root:
        break;
    }
    return Lokalisierung::schluessel("update.aus.root");
}

inline QString logText(UpdateAus grund) {
    switch (grund) {
    case UpdateAus::keineSchluessel:
        return QStringLiteral("ohne Update-Schlüssel gebaut");
    case UpdateAus::keineInstallation:
        return QStringLiteral("keine Benutzerinstallation");
    case UpdateAus::rechte:
        return QStringLiteral("Installationsordner nicht allein im Besitz des Nutzers");
    case UpdateAus::root:
        break;
    }
    return QStringLiteral("läuft als root");
}
} // namespace UpdateAusText
