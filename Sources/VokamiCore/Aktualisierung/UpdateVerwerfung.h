#pragma once

#include <QString>

// Why an update was not installed, as the one log line that says so.
struct UpdateVerwerfung {
    enum class Art {
        signatur,     // the archive's Ed25519 signature
        manifest,     // the signed manifest or the archive's content against it
        installation, // the file system: staging, writing, switching
    };
    Art art = Art::manifest;
    QString grund;

    QString logZeile() const {
        switch (art) {
        case Art::signatur:
            return QStringLiteral("FEHLER: Update verworfen: Ed25519-Signatur ungültig oder fehlt");
        case Art::manifest:
            return QStringLiteral("FEHLER: Update verworfen: Manifest ungültig: ") + grund;
        case Art::installation:
            break;
        }
        return QStringLiteral("FEHLER: Update-Installation fehlgeschlagen: ") + grund;
    }
};
