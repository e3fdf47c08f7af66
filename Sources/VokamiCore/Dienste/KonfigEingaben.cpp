#include "VokamiCore/Dienste/KonfigEingaben.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"

KonfigEingaben KonfigEingaben::aus(const Einstellungen& einstellungen) {
    KonfigEingaben e;
    e.proxyURL = einstellungen.proxyURL();
    e.dsgvoModus = einstellungen.dsgvoModus();
    e.diktatModell = einstellungen.diktatModell();
    e.byokDiktatProvider = einstellungen.byokDiktatProvider();
    e.byokDiktatModell = einstellungen.byokDiktatModell();
    e.byokAgentProvider = einstellungen.byokAgentProvider();
    e.byokAgentModell = einstellungen.byokAgentModell();
    e.thinkingStufe = [einstellungen](const QString& provider, const QString& modell) {
        return einstellungen.byokThinkingStufe(provider, modell);
    };
    e.schluessel = [](const QString& konto) { return SchluesselTresor::lade(konto); };
    return e;
}
