#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The two Ed25519 public keys an update must be signed with, fixed at build time: the
// archive key signs the downloaded zip, the release key the manifest inside it.
struct UpdateVertrauen {
    QByteArray archiv;  // 32 raw bytes
    QByteArray release; // 32 raw bytes

    // Both keys as standard Base64 of 32 bytes; nullopt when either is empty or malformed.
    static std::optional<UpdateVertrauen> ausBase64(const QString& archiv, const QString& release);
};
