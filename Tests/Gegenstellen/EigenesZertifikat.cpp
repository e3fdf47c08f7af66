/*
 * Runs the openssl command line tool to write an EC key and a self-signed certificate into the
 * object's temporary folder, then loads both files and builds a client and a server configuration
 * from them. A step that fails stores its message in fehler_ and returns, so gueltig() holds only
 * once both configurations are filled.
 */
#include "Gegenstellen/EigenesZertifikat.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

EigenesZertifikat::EigenesZertifikat() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), schluesselPfad(), QStringLiteral("-out"),
                   zertifikatPfad(), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // A program that never started makes waitForFinished() return false as well, so a missing
    // openssl ends here too.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        fehler_ =
            QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return;
    }
    const QList<QSslCertificate> eigenes = QSslCertificate::fromPath(zertifikatPfad());
    QFile schluesselDatei(schluesselPfad());
    if (eigenes.isEmpty() || !schluesselDatei.open(QIODevice::ReadOnly)) {
        fehler_ = QStringLiteral("kein Zertifikat");
        return;
    }
    const QSslKey schluessel(&schluesselDatei, QSsl::Ec);
    if (schluessel.isNull()) {
        fehler_ = QStringLiteral("kein Schlüssel");
        return;
    }
    client_ = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list instead of adding to it.
    client_.setCaCertificates(eigenes);
    server_ = QSslConfiguration::defaultConfiguration();
    server_.setLocalCertificate(eigenes.first());
    server_.setPrivateKey(schluessel);
    // No certificate is asked of the client.
    server_.setPeerVerifyMode(QSslSocket::VerifyNone);
}
