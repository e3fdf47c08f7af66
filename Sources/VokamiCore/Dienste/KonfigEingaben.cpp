/*
 * Copies the plain settings into a value struct at once, but leaves the reasoning level and the
 * keychain entry as functions that do their lookup only when called.
 */
#include "VokamiCore/Dienste/KonfigEingaben.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"

KonfigEingaben KonfigEingaben::aus(const Einstellungen& einstellungen) {
    KonfigEingaben e;
    e.proxyURL = einstellungen.lies(Einst::proxyURL);
    e.dsgvoModus = einstellungen.lies(Einst::dsgvoModus);
    e.diktatModell = einstellungen.lies(Einst::diktatModell);
    e.byokDiktatProvider = einstellungen.lies(Einst::byokDiktatProvider);
    e.byokDiktatModell = einstellungen.lies(Einst::byokDiktatModell);
    e.byokAgentProvider = einstellungen.lies(Einst::byokAgentProvider);
    e.byokAgentModell = einstellungen.lies(Einst::byokAgentModell);
    // Captures the settings by copy, because the returned struct outlives this call and a captured
    // reference could dangle.
    e.thinkingStufe = [einstellungen](const QString& provider, const QString& modell) {
        return einstellungen.byokThinkingStufe(provider, modell);
    };
    e.schluessel = [](const QString& konto) { return SchluesselTresor::lade(konto); };
    return e;
}
