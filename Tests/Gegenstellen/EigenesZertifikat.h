#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

// A self-signed certificate for 127.0.0.1, made by openssl in a private folder, for TLS
// peers on loopback. Only a client given clientSeite() (or a default configuration set to
// it) trusts it.
class EigenesZertifikat {
public:
    EigenesZertifikat();

    bool gueltig() const { return fehler_.isEmpty(); }
    QString fehler() const { return fehler_; }
    QString schluesselPfad() const { return ordner_.filePath(QStringLiteral("schluessel.pem")); }
    QString zertifikatPfad() const { return ordner_.filePath(QStringLiteral("zertifikat.pem")); }
    // Trusts this certificate only.
    QSslConfiguration clientSeite() const { return client_; }
    // Presents this certificate and its key.
    QSslConfiguration serverSeite() const { return server_; }

private:
    QTemporaryDir ordner_;
    QString fehler_;
    QSslConfiguration client_;
    QSslConfiguration server_;
};
