/*
 * Keeps the run's interface language in one optional behind one mutex and answers text, plural and
 * locale lookups from it. The first lookup fills it from the stored setting; after that the
 * setting is not read again until vergissSprache() empties it.
 */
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
    return Einstellungen(speicher).lies(Einst::uiSprache);
}

QString sprache() {
    std::lock_guard lock(sperre);
    // The setting is read with the lock held, and std::mutex is not recursive, so nothing called
    // here may call back into sprache().
    if (!gesetzt) gesetzt = anfangsSprache(Speicher::standard());
    return *gesetzt;
}

void setzeSprache(const QString& code) {
    std::lock_guard lock(sperre);
    gesetzt = code;
}

void vergissSprache() {
    std::lock_guard lock(sperre);
    gesetzt.reset();
}

QString text(const QString& schluessel) {
    return Lokalisierung::text(schluessel, sprache());
}

QString anzahl(const QString& schluessel, qint64 n) {
    // One copy serves both the plural rule and the lookup, so a concurrent setzeSprache() cannot
    // mix two languages.
    const QString code = sprache();
    const bool eins = code == QLatin1String("fr") ? (n == 0 || n == 1) : n == 1;
    return Lokalisierung::text(eins ? schluessel + QStringLiteral(".eins") : schluessel, code);
}

QLocale gebietsschema() {
    const QString code = sprache();
    if (code == QLatin1String("en")) return QLocale(QLocale::English, QLocale::UnitedStates);
    if (code == QLatin1String("zh")) return QLocale(QLocale::Chinese, QLocale::China);
    return QLocale(code);
}

} // namespace Texte
