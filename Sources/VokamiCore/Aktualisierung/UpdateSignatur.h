#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 checks of update files (RFC 8032, OpenSSL raw keys, one-shot verification).
// Pure functions: safe on any thread.
namespace UpdateSignatur {
// Standard Base64 with padding, nothing ignored; nullopt for anything else.
std::optional<QByteArray> strengBase64(const QString& text);
// True only for a 64-byte signature of exactly `daten` under the 32-byte raw key.
bool gueltig(const QByteArray& daten, const QString& signaturBase64, const QByteArray& schluessel);
} // namespace UpdateSignatur
