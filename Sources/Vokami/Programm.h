#pragma once

#include <QString>

#include <memory>

class QApplication;

// Start-up of the application: single instance, settings, then the pieces that exist.
class Programm {
public:
    // Values fixed when the executable is built.
    struct Bauwerte {
        QString version;
        QString archivSchluessel; // Ed25519 public keys (Base64) of updates; empty: updater off
        QString releaseSchluessel;
        bool updateAlsRoot = false; // test programs in root containers only
    };

    // Returns the process exit code.
    static int laufe(int argc, char** argv, const Bauwerte& bau);
    static int laufe(int argc, char** argv) { return laufe(argc, argv, Bauwerte()); }
};
