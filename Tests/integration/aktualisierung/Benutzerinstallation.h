#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class HttpGegenstelle;

// The update test program (built with this tree's test keys) installed with
// scripts/install-user at version 1.0.0 in a private prefix, and a release 2.0.0 of it served
// by a loopback backend. The release's bin/vokami is a stub that writes the path it ran
// from to $XDG_STATE_HOME/stub-lief.
class Benutzerinstallation {
public:
    static inline const QString versionPfad = QStringLiteral("/linux-x86_64/version");
    static inline const QString archivPfad = QStringLiteral("/linux-x86_64/download/vokami.zip");

    // `ordner` holds the prefix, the stub and the releases.
    explicit Benutzerinstallation(QString ordner);

    bool installiere() const;
    // "gut": a release made by scripts/release-archiv; else a hostile case of archiv_bauen.py.
    // The backend answers the version request and the download with it from then on.
    bool veroeffentliche(const QString& fall, HttpGegenstelle& server) const;

    // The starter a user runs: <prefix>/bin/vokami.
    QString starter() const { return prefix_ + QStringLiteral("/bin/vokami"); }
    // <prefix>/lib/vokami, where versions/ and current live.
    QString wurzel() const { return prefix_ + QStringLiteral("/lib/vokami"); }
    // The installed test program itself.
    static QString testprogramm();

    static QByteArray lies(const QString& pfad);
    // Runs a program to its end; its exit code, -1 when it did not end within a minute.
    static int fuehreAus(const QString& programm, const QStringList& argumente);

private:
    QString stub() const;

    QString ordner_;
    QString prefix_;
};
