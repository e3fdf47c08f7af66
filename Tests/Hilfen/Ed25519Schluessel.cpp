/*
 * Runs the openssl tool for each operation: the constructor writes a private key file and derives
 * the public key from it, and signiere() signs with that same file. Failures surface as empty byte
 * arrays.
 */
#include "Hilfen/Ed25519Schluessel.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace {

QByteArray openssl(const QStringList& argumente, const QByteArray& eingabe = {}) {
    QProcess p;
    p.start(QStringLiteral("openssl"), argumente);
    if (!p.waitForStarted(10000)) return {};
    p.write(eingabe);
    // Closing the input gives openssl an end of file, should it read standard input.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace

Ed25519Schluessel::Ed25519Schluessel(const QString& ordner, const QString& name)
    : ordner_(ordner)
    , pem_(ordner + QLatin1Char('/') + name + QStringLiteral(".pem")) {
    openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
             QStringLiteral("-out"), pem_});
    // The DER public key ends with the 32 raw bytes.
    const QByteArray der =
        openssl({QStringLiteral("pkey"), QStringLiteral("-in"), pem_, QStringLiteral("-pubout"),
                 QStringLiteral("-outform"), QStringLiteral("DER")});
    // An Ed25519 key in this form is 12 bytes of header plus the 32 key bytes, 44 in all. Failed
    // key generation ends here as well, leaving oeffentlich_ empty.
    if (der.size() == 44) oeffentlich_ = der.right(32);
}

QByteArray Ed25519Schluessel::signiere(const QByteArray& daten) const {
    // -rawin reads a file: Ed25519 signs the whole message in one pass.
    QTemporaryFile datei(ordner_ + QStringLiteral("/signieren-XXXXXX"));
    // The flush is needed because another process reads the file by name.
    if (!datei.open() || datei.write(daten) != daten.size() || !datei.flush()) return {};
    return openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                    QStringLiteral("-inkey"), pem_, QStringLiteral("-in"), datei.fileName()});
}
