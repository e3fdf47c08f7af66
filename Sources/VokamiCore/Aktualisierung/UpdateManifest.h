#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The release manifest inside an update archive ("vokami-manifest.json"):
//   {"platform": "linux-x86_64", "version": "1.2.0",
//    "files": [{"path": "bin/vokami", "size": 123, "sha256": "<64 hex>", "mode": "0755"}]}
// Reading checks the shape only; whether it fits the archive is UpdatePruefung's job.
struct UpdateManifest {
    struct Datei {
        QString pfad;
        qint64 groesse = 0;
        QByteArray sha256; // 32 raw bytes
        int modus = 0644;  // 0644 or 0755
    };

    QString plattform;
    QString version;
    QList<Datei> dateien;

    // nullopt and `grund` set when the text is no such manifest.
    static std::optional<UpdateManifest> lies(const QByteArray& json, qint64 groessenGrenze,
                                              QString& grund);
    // Relative, "/"-separated, no empty, "." or ".." parts, no backslash or control character.
    static bool istSichererPfad(const QString& pfad);
    // Usable as one directory name: letters, digits, ".", "+", "-", "_", not "." or "..".
    static bool istSichereVersion(const QString& version);
};
