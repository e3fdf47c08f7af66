#include "VokamiCore/Texte/Texte.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Lokalisierung.h"

#include <mutex>
#include <optional>

namespace Texte {

namespace {

std::mutex sperre;
std::optional<QString> gesetzt;

} // namespace

QString anfangsSprache(const std::shared_ptr<Speicher>& speicher) {
    return Einstellungen(speicher).uiSprache();
}

QString sprache() {
    std::lock_guard lock(sperre);
    if (!gesetzt) gesetzt = anfangsSprache(Speicher::standard());
    return *gesetzt;
}

void setzeSprache(const QString& code) {
    std::lock_guard lock(sperre);
    gesetzt = code;
}

QString text(const QString& schluessel) {
    return Lokalisierung::text(schluessel, sprache());
}

} // namespace Texte
