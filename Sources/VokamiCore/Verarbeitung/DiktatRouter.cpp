/*
 * Tries the rules in order of precedence and lets the first match decide. Empty or hallucinated
 * text is dropped even in aktion mode, and aktion in turn ignores the selection.
 */
#include "VokamiCore/Verarbeitung/DiktatRouter.h"

#include "VokamiCore/Audio/AudioAnalyse.h"
#include "VokamiCore/Grundlagen/Zeichen.h"

namespace DiktatRouter {

DiktatPlan plane(const QString& roh, ModusKern modus, const QString& markiert) {
    const QString getrimmt = roh.trimmed();
    if (getrimmt.isEmpty()) return DiktatPlan::verwerfen();
    if (AudioAnalyse::istHalluzination(roh)) return DiktatPlan::verwerfen();
    if (modus == ModusKern::aktion) return DiktatPlan::aktion(roh);

    const QString auswahl = markiert.trimmed();
    // A longer selection counts as none: the transcript is routed as a dictation.
    if (!auswahl.isEmpty() && Zeichen::anzahl(auswahl) <= maxMarkiertLaenge)
        return DiktatPlan::edit(roh, auswahl);
    // Two words are inserted as they are; three go to the chat model.
    if (Zeichen::woerter(getrimmt).size() < 3) return DiktatPlan::direkt(roh);
    return DiktatPlan::cleanup(roh);
}

} // namespace DiktatRouter
