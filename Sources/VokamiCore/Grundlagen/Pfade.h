#pragma once

#include <QString>

// XDG locations of the application's own files. Each folder is created on demand
// with mode 0700; a failure to create it is left to the caller's open.
namespace Pfade {
QString konfiguration(); // $XDG_CONFIG_HOME/vokami
QString zustand();       // $XDG_STATE_HOME/vokami
QString laufzeit();      // $XDG_RUNTIME_DIR/vokami (falls back to the state folder)
bool erzeugePrivatenOrdner(const QString& pfad);
} // namespace Pfade
