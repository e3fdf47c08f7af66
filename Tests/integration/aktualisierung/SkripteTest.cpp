/*
 * Runs the scripts install-user and release-archiv as separate processes and checks their results
 * with outside tools such as desktop-file-validate, unzip and openssl. Both tests pass each
 * process through fuehreAus and use a two-line shell script in place of the real program, so no
 * build of it is packed or installed. All output goes to a temporary folder that disappears with
 * the test.
 */
#include "Plattform/Aktualisierung/VerzeichnisInstallation.h"

#include "Hilfen/Ed25519Schluessel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A code of -1 stands for a program that did not start, ran out of time or crashed, so a check
// against 0 covers these cases too.
struct Lauf {
    int code = -1;
    QByteArray ausgabe;
};

Lauf fuehreAus(const QString& programm, const QStringList& argumente) {
    QProcess p;
    // Error text lands in ausgabe as well, where the assertion messages and the check for empty
    // output can see it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    // Also false when the program could not be started. A process still running after 60 seconds
    // is killed by the destructor of p.
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
}

QString skript(const char* name) {
    return QStringLiteral(VOKAMI_SKRIPTE) + QLatin1Char('/') + QString::fromLatin1(name);
}

// The file is closed when f goes out of scope, so the script is completely written before a caller
// runs or packs it.
QString schreibeProgramm(const QString& ordner) {
    const QString pfad = ordner + QStringLiteral("/programm");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho vokami\n");
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return pfad;
}

TEST(Skripte, InstallUserLegtDasLayoutUndEinenGueltigenStarterAn) {
    QTemporaryDir tmp;
    // A prefix with a blank and a quote: the desktop entry must quote its Exec line.
    const QString prefix = tmp.path() + QStringLiteral("/mein \"home\"/.local");
    const QString apps = tmp.path() + QStringLiteral("/apps");
    const Lauf l = fuehreAus(skript("install-user"),
                             {QStringLiteral("--prefix"), prefix, QStringLiteral("--version"),
                              QStringLiteral("1.2.3"), QStringLiteral("--programm"),
                              schreibeProgramm(tmp.path()), QStringLiteral("--anwendungen"), apps});
    ASSERT_EQ(l.code, 0) << l.ausgabe.toStdString();
    const QString wurzel = prefix + QStringLiteral("/lib/vokami");
    EXPECT_EQ(QFileInfo(wurzel + QStringLiteral("/current")).symLinkTarget(),
              wurzel + QStringLiteral("/versions/1.2.3"));
    // canonicalFilePath resolves every link on the way, so this follows the launcher through to
    // the real file in the version folder.
    EXPECT_EQ(QFileInfo(prefix + QStringLiteral("/bin/vokami")).canonicalFilePath(),
              wurzel + QStringLiteral("/versions/1.2.3/bin/vokami"));
    // The updater's own view of the layout: without a value, ausGrund has found nothing that would
    // turn updates off for this tree.
    EXPECT_EQ(VerzeichnisInstallation(wurzel + QStringLiteral("/versions/1.2.3/bin/vokami"), true)
                  .ausGrund(),
              std::nullopt);
    const QString eintrag = apps + QStringLiteral("/com.orvane.vokami.desktop");
    const Lauf pruefung = fuehreAus(QStringLiteral("desktop-file-validate"), {eintrag});
    EXPECT_EQ(pruefung.code, 0) << pruefung.ausgabe.toStdString();
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    EXPECT_TRUE(pruefung.ausgabe.trimmed().isEmpty()) << pruefung.ausgabe.toStdString();
    // The launcher runs the installed program.
    EXPECT_EQ(fuehreAus(prefix + QStringLiteral("/bin/vokami"), {}).ausgabe, "vokami\n");
}

TEST(Skripte, ReleaseArchivIstGeprueftUndSigniert) {
    QTemporaryDir tmp;
    // Two different keys: archiv signs the zip as a whole, release signs the manifest inside it.
    // The checks below would fail if the script mixed them up.
    Ed25519Schluessel archiv(tmp.path(), QStringLiteral("archiv"));
    Ed25519Schluessel release(tmp.path(), QStringLiteral("release"));
    ASSERT_TRUE(archiv.ok() && release.ok());
    const QString aus = tmp.path() + QStringLiteral("/aus");
    const Lauf l = fuehreAus(skript("release-archiv"),
                             {QStringLiteral("--version"), QStringLiteral("2.0.0"),
                              QStringLiteral("--archiv-schluessel"), archiv.pemPfad(),
                              QStringLiteral("--release-schluessel"), release.pemPfad(),
                              QStringLiteral("--ausgabe"), aus, QStringLiteral("--programm"),
                              schreibeProgramm(tmp.path())});
    ASSERT_EQ(l.code, 0) << l.ausgabe.toStdString();
    const QString zip = aus + QStringLiteral("/linux-x86_64/download/vokami.zip");
    const Lauf test = fuehreAus(QStringLiteral("unzip"), {QStringLiteral("-t"), zip});
    EXPECT_EQ(test.code, 0) << test.ausgabe.toStdString();

    QFile versionDatei(aus + QStringLiteral("/linux-x86_64/version"));
    ASSERT_TRUE(versionDatei.open(QIODevice::ReadOnly));
    const QJsonObject version = QJsonDocument::fromJson(versionDatei.readAll()).object();
    EXPECT_EQ(version.value(QStringLiteral("version")).toString(), QStringLiteral("2.0.0"));

    // Verified with the openssl CLI against the public halves only.
    const auto pruefe = [&](const Ed25519Schluessel& k, const QString& datei,
                            const QByteArray& sig) {
        // pub.pem and sig.bin are overwritten by each call. That works because fuehreAus waits for
        // openssl to end before the next call starts.
        const QString pub = tmp.path() + QStringLiteral("/pub.pem");
        fuehreAus(QStringLiteral("openssl"),
                  {QStringLiteral("pkey"), QStringLiteral("-in"), k.pemPfad(),
                   QStringLiteral("-pubout"), QStringLiteral("-out"), pub});
        QFile s(tmp.path() + QStringLiteral("/sig.bin"));
        s.open(QIODevice::WriteOnly);
        s.write(sig);
        // Closing writes out the buffer; openssl would otherwise read an incomplete signature.
        s.close();
        // Ed25519 signs the message itself, so -rawin tells pkeyutl that the input is not a
        // finished digest. The exit code is 0 only if the signature matches.
        return fuehreAus(QStringLiteral("openssl"),
                         {QStringLiteral("pkeyutl"), QStringLiteral("-verify"),
                          QStringLiteral("-pubin"), QStringLiteral("-inkey"), pub,
                          QStringLiteral("-rawin"), QStringLiteral("-in"), datei,
                          QStringLiteral("-sigfile"), s.fileName()});
    };
    // The signature of the zip stands as base64 in the version answer, outside the archive it
    // covers.
    const Lauf zipPruefung =
        pruefe(archiv, zip,
               QByteArray::fromBase64(version.value(QStringLiteral("sig")).toString().toLatin1()));
    EXPECT_EQ(zipPruefung.code, 0) << zipPruefung.ausgabe.toStdString();

    const QString entpackt = tmp.path() + QStringLiteral("/entpackt");
    ASSERT_EQ(fuehreAus(QStringLiteral("unzip"),
                        {QStringLiteral("-q"), zip, QStringLiteral("-d"), entpackt})
                  .code,
              0);
    // The manifest's signature travels inside the zip, as base64 text in a file of its own.
    QFile msig(entpackt + QStringLiteral("/vokami-manifest.sig"));
    msig.open(QIODevice::ReadOnly);
    const Lauf manifestPruefung =
        pruefe(release, entpackt + QStringLiteral("/vokami-manifest.json"),
               QByteArray::fromBase64(msig.readAll()));
    EXPECT_EQ(manifestPruefung.code, 0) << manifestPruefung.ausgabe.toStdString();
    // unzip restores the stored Unix modes, so this shows that the executable bit was packed.
    EXPECT_TRUE(QFileInfo(entpackt + QStringLiteral("/bin/vokami")).isExecutable());
}

} // namespace
