/*
 * Normalises single settings values with stateless functions that the key table hooks in by
 * pointer, either on the value read, on the value to be stored, or as a default.
 */
#include "VokamiCore/Einstellungen/Einstellungsregeln.h"

#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Einstellungen/Sprache.h"

#include <algorithm>

namespace Einstellungsregeln {

QString migriereStil(const QString& stil) {
    if (stil == u"Sehr gehoben") return QStringLiteral("Gehoben");
    if (stil == u"Natürlich" || stil == u"nur klein") return QStringLiteral("Normal");
    if (stil == u"Stichpunkte") return QStringLiteral("Kurz & knapp");
    return stil;
}

QString bekannterHudStil(const QString& stil) {
    if (HUDStil::ausRohwert(stil)) return stil;
    return HUDStil(HUDStil::energie).rohwert();
}

QString systemSprache() {
    return Sprache::system().code();
}

std::optional<QString> serverPrompt(const QString& text) {
    const QString getrimmt = text.trimmed();
    if (getrimmt.isEmpty()) return std::nullopt;
    return getrimmt;
}

std::optional<qint64> begrenzeVerzoegerung(const qint64& ms) {
    // For example -20 becomes 0 and 2000 becomes 1500; the result is never nullopt, so this rule
    // never removes the key.
    return std::clamp<qint64>(ms, 0, 1500);
}

} // namespace Einstellungsregeln
