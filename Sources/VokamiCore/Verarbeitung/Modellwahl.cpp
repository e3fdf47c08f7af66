/*
 * Chooses backend and model by override first, then by task, then by the dsgvo flag. The flag
 * switches cleanup and aktion between mistral and deepseek; vision uses mistral either way.
 */
#include "VokamiCore/Verarbeitung/Modellwahl.h"

namespace Modellwahl {

std::pair<QString, QString>
backendUndModell(Aufgabe aufgabe, bool dsgvo,
                 const std::optional<std::pair<QString, QString>>& override) {
    if (override) return *override;
    const QString mistral = QStringLiteral("mistral");
    const QString deepseek = QStringLiteral("deepseek");
    switch (aufgabe) {
    case Aufgabe::cleanup:
        return dsgvo ? std::make_pair(mistral, QStringLiteral("mistral-medium-latest"))
                     : std::make_pair(deepseek, QStringLiteral("deepseek-v4-flash"));
    case Aufgabe::aktion:
        return dsgvo ? std::make_pair(mistral, QStringLiteral("mistral-large-latest"))
                     : std::make_pair(deepseek, QStringLiteral("deepseek-v4-pro"));
    case Aufgabe::vision:
        return {mistral, QStringLiteral("mistral-medium-latest")};
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new task lacks a case.
    return {mistral, QStringLiteral("mistral-medium-latest")};
}

} // namespace Modellwahl
