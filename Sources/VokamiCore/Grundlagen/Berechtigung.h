#pragma once

#include <QList>
#include <QString>

// A system permission the app may lack. Never stored. On Linux: bedienungshilfen is
// the right to read and drive other applications (X11 session, XTEST, AT-SPI),
// bildschirmaufnahme the right to capture the screen, automation the right to script
// other applications.
class Berechtigung {
public:
    enum Fall { bedienungshilfen, bildschirmaufnahme, automation };

    constexpr Berechtigung(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    static const QList<Berechtigung>& alle();

    // Text key of the message that tells the user the permission is missing.
    QString meldungsSchluessel() const;

private:
    Fall fall_;
};
