/*
 * Verifies Ed25519 signatures that arrive as Base64 text. The decoder accepts one spelling per
 * value, and the verifier adds the length checks before it calls OpenSSL. Bad text, wrong lengths
 * and OpenSSL errors all end in the same false as a signature that does not match.
 */
#include "VokamiCore/Aktualisierung/UpdateSignatur.h"

#include <openssl/evp.h>

#include <memory>

namespace UpdateSignatur {

// Characters outside Latin-1 are lost in the conversion, so the round trip detects them. "QQ=="
// and "QR==" both decode to "A", but only the first re-encodes to itself and is accepted. Empty
// text gives empty bytes, so callers check the length.
std::optional<QByteArray> strengBase64(const QString& text) {
    const QByteArray roh = text.toLatin1();
    if (roh.size() % 4 != 0 || QString::fromLatin1(roh) != text) return std::nullopt;
    auto ergebnis = QByteArray::fromBase64Encoding(roh, QByteArray::AbortOnBase64DecodingErrors);
    if (!ergebnis) return std::nullopt;
    // Non-canonical spellings (stray bits in the last character) re-encode differently.
    if (ergebnis.decoded.toBase64() != roh) return std::nullopt;
    return ergebnis.decoded;
}

bool gueltig(const QByteArray& daten, const QString& signaturBase64, const QByteArray& schluessel) {
    if (schluessel.size() != 32) return false;
    const auto signatur = strengBase64(signaturBase64);
    if (!signatur || signatur->size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(schluessel.constData()),
                                    static_cast<size_t>(schluessel.size())),
        &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value on error, so
    // only 1 counts.
    return EVP_DigestVerify(ctx.get(),
                            reinterpret_cast<const unsigned char*>(signatur->constData()),
                            static_cast<size_t>(signatur->size()),
                            reinterpret_cast<const unsigned char*>(daten.constData()),
                            static_cast<size_t>(daten.size())) == 1;
}

} // namespace UpdateSignatur
