/*
 * Keeps the current interface language for the whole process and looks up texts in it. The
 * language is worked out on first use and stays until setzeSprache replaces it.
 */
#include "VokamiCore/Texte.h"

#include "VokamiCore/Lokalisierung.h"
#include "VokamiCore/Speicher.h"

#include <QLocale>

#include <mutex>
#include <optional>

namespace Texte {

namespace {

// Guards `gesetzt`. It is not recursive, so nothing called while it is held may call sprache() or
// setzeSprache().
std::mutex sperre;
std::optional<QString> gesetzt;

} // namespace

QString anfangsSprache(const std::shared_ptr<Speicher>& speicher) {
    // A stored choice wins and is returned as it stands; `speicher` must not be null.
    if (auto code = speicher->textObjekt(QStringLiteral("uiSprache"))) return *code;
    const QString bevorzugt = QLocale::system().uiLanguages().value(0, QStringLiteral("en"));
    // "de-DE" becomes "de"; a code that Lokalisierung does not list falls back to English.
    const QString code = bevorzugt.left(2).toLower();
    return Lokalisierung::sprachen().contains(code) ? code : QStringLiteral("en");
}

QString sprache() {
    std::lock_guard lock(sperre);
    // If setzeSprache ran first, the stored setting is not consulted here.
    if (!gesetzt) gesetzt = anfangsSprache(Speicher::standard());
    return *gesetzt;
}

void setzeSprache(const QString& code) {
    std::lock_guard lock(sperre);
    gesetzt = code;
}

QString text(const QString& schluessel) {
    // sprache() returns a copy and releases the lock before the lookup begins.
    return Lokalisierung::text(schluessel, sprache());
}

} // namespace Texte
