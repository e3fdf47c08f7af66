/*
 * Decodes the two public keys with the same strict Base64 as signatures and yields them only as a
 * pair, each exactly 32 bytes long.
 */
#include "VokamiCore/Aktualisierung/UpdateVertrauen.h"

#include "VokamiCore/Aktualisierung/UpdateSignatur.h"

std::optional<UpdateVertrauen> UpdateVertrauen::ausBase64(const QString& archiv,
                                                          const QString& release) {
    const auto a = UpdateSignatur::strengBase64(archiv);
    const auto r = UpdateSignatur::strengBase64(release);
    if (!a || !r || a->size() != 32 || r->size() != 32) return std::nullopt;
    return UpdateVertrauen{*a, *r};
}
