/*
 * Builds the application's folder paths from the XDG environment variables, with defaults under
 * the home folder. The path functions only compute text; erzeugePrivatenOrdner() is what touches
 * the disk.
 */
#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>
#include <QFile>

namespace {
QString xdg(const char* variable, const QString& ersatz) {
    const QString wert = qEnvironmentVariable(variable);
    // The XDG rules ignore relative values.
    if (!wert.isEmpty() && QDir::isAbsolutePath(wert)) return wert;
    return QDir::homePath() + ersatz;
}
} // namespace

namespace Pfade {

bool erzeugePrivatenOrdner(const QString& pfad) {
    QDir dir;
    if (!dir.mkpath(pfad)) return false;
    // mkpath() also succeeds for a folder that already exists, so its mode is set to 0700 here as
    // well; parents keep theirs.
    return QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

QString konfiguration() {
    return xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/vokami");
}

QString zustand() {
    return xdg("XDG_STATE_HOME", QStringLiteral("/.local/state")) + QStringLiteral("/vokami");
}

QString laufzeit() {
    const QString basis = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (basis.isEmpty() || !QDir::isAbsolutePath(basis)) return zustand();
    return basis + QStringLiteral("/vokami");
}

} // namespace Pfade
