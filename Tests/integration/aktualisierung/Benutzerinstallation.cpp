/*
 * Sets up an installed version 1.0.0 and a release 2.0.0 for the update tests by running the
 * project's own scripts as child processes. Everything is written below the one folder given to
 * the constructor. A release is first built on disk, then its archive and signature are read back
 * into memory and served through two routes of the loopback server. Installing and publishing do
 * not depend on each other here, but both report failure only through their bool result.
 */
#include "Benutzerinstallation.h"

#include "Gegenstellen/HttpGegenstelle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// prefix_ is built from the member ordner_, not from the parameter, which has been moved from by
// then. This relies on ordner_ being declared before prefix_ in the class.
Benutzerinstallation::Benutzerinstallation(QString ordner)
    : ordner_(std::move(ordner))
    , prefix_(ordner_ + QStringLiteral("/prefix")) {}

QString Benutzerinstallation::testprogramm() {
    return QStringLiteral(TESTPROGRAMM);
}

// A file that cannot be opened gives the same empty result as an empty file; veroeffentliche
// counts both as a failure.
QByteArray Benutzerinstallation::lies(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

int Benutzerinstallation::fuehreAus(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programm, argumente);
    // Also false when the program could not be started at all, so -1 covers that case too.
    if (!p.waitForFinished(60000)) return -1;
    return p.exitCode();
}

bool Benutzerinstallation::installiere() const {
    return fuehreAus(QStringLiteral(VOKAMI_SKRIPTE "/install-user"),
                     {QStringLiteral("--prefix"), prefix_, QStringLiteral("--version"),
                      QStringLiteral("1.0.0"), QStringLiteral("--programm"), testprogramm(),
                      QStringLiteral("--anwendungen"), ordner_ + QStringLiteral("/apps")}) == 0;
}

QString Benutzerinstallation::stub() const {
    const QString pfad = ordner_ + QStringLiteral("/stub");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nprintf '%s\\n' \"$0\" > \"$XDG_STATE_HOME/stub-lief\"\n");
    // A newly written file is not executable, and the stub must be one to be started as
    // bin/vokami.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return pfad;
}

bool Benutzerinstallation::veroeffentliche(const QString& fall, HttpGegenstelle& server) const {
    const QString schluessel = QStringLiteral(TEST_SCHLUESSEL_ORDNER);
    const QString aus = ordner_ + QStringLiteral("/release-") + fall;
    QDir().mkpath(aus);
    QByteArray zip;
    QByteArray sig;
    if (fall == u"gut") {
        if (fuehreAus(QStringLiteral(VOKAMI_SKRIPTE "/release-archiv"),
                      {QStringLiteral("--version"), QStringLiteral("2.0.0"),
                       QStringLiteral("--archiv-schluessel"), schluessel + "/archiv.pem",
                       QStringLiteral("--release-schluessel"), schluessel + "/release.pem",
                       QStringLiteral("--ausgabe"), aus, QStringLiteral("--programm"), stub()}) !=
            0)
            return false;
        zip = lies(aus + QStringLiteral("/linux-x86_64/download/vokami.zip"));
        // release-archiv puts the signature into the JSON version file, while the script of the
        // other branch writes it to a file of its own. A missing "sig" key ends up as an empty
        // string and is caught below.
        sig = QJsonDocument::fromJson(lies(aus + QStringLiteral("/linux-x86_64/version")))
                  .object()
                  .value(QStringLiteral("sig"))
                  .toString()
                  .toLatin1();
    } else {
        if (fuehreAus(QStringLiteral("python3"),
                      {QStringLiteral(ARCHIV_BAUEN), fall, QStringLiteral("2.0.0"),
                       schluessel + "/archiv.pem", schluessel + "/release.pem", aus, stub()}) != 0)
            return false;
        zip = lies(aus + QStringLiteral("/vokami.zip"));
        sig = lies(aus + QStringLiteral("/sig"));
    }
    // Checked before the routes are set, so a failed build leaves the server's routes as they
    // were.
    if (zip.isEmpty() || sig.isEmpty()) return false;
    const QJsonObject antwort{{"version", "2.0.0"}, {"sig", QString::fromLatin1(sig)}};
    // The handlers hold their own copies, since they are called long after this method has
    // returned.
    server.route("GET", versionPfad,
                 [antwort](const Anfrage&) { return Antwort::json(200, QJsonDocument(antwort)); });
    server.route("GET", archivPfad,
                 [zip](const Anfrage&) { return Antwort::text(200, zip, "application/zip"); });
    return true;
}
