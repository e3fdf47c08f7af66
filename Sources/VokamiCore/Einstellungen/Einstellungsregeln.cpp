#include "VokamiCore/Einstellungen/Einstellungsregeln.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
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
    return std::clamp<qint64>(ms, 0, 1500);
}

void migriereBYOKSlots(const std::shared_ptr<Speicher>& speicher) {
    Einstellungen e(speicher);
    if (e.lies(Einst::byokSlotMigrationErledigt)) return;
    // Set before the provider keys are read below: their reads run this again.
    e.setze(Einst::byokSlotMigrationErledigt, true);
    const QString alt = e.lies(Einst::byokProviderID);
    if (alt.isEmpty()) return;
    if (!e.lies(Einst::byokAgentProvider).isEmpty()) return;
    if (!e.lies(Einst::byokDiktatProvider).isEmpty()) return;
    e.setze(Einst::byokAgentProvider, alt);
    e.setze(Einst::byokDiktatProvider, alt);
}

} // namespace Einstellungsregeln
