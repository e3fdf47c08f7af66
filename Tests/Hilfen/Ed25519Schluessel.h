#pragma once

#include <QByteArray>
#include <QString>

// An Ed25519 key pair made and used with the openssl command-line tool, for tests and
// benchmarks of update signatures. The private key lives in a file of the given folder.
class Ed25519Schluessel {
public:
    // Generates a new key in `ordner`/`name`.pem; ok() false when openssl failed.
    Ed25519Schluessel(const QString& ordner, const QString& name);

    bool ok() const { return oeffentlich_.size() == 32; }
    const QString& pemPfad() const { return pem_; }
    QByteArray oeffentlich() const { return oeffentlich_; } // 32 raw bytes
    QString oeffentlichBase64() const { return QString::fromLatin1(oeffentlich_.toBase64()); }
    // `openssl pkeyutl -sign -rawin`: the 64-byte signature, empty on failure.
    QByteArray signiere(const QByteArray& daten) const;
    QString signiereBase64(const QByteArray& daten) const {
        return QString::fromLatin1(signiere(daten).toBase64());
    }

private:
    QString ordner_;
    QString pem_;
    QByteArray oeffentlich_;
};
