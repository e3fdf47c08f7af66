/*
 * Sorts a stored exception by rethrowing it, so fehler must hold one; whatever is no AuthFehler
 * falls through to the general text at the end.
 */
#include "Vokami/Konto/Fehlertext.h"

#include "VokamiCore/Konto/AuthFehler.h"
#include "VokamiCore/Texte/Texte.h"

namespace Fehlertext {

QString fuer(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const AuthFehler& f) {
        if (f.art == AuthFehler::Art::ungueltig) return f.text;
        return Texte::text(QStringLiteral("login.netzfehler"));
    } catch (...) {
    }
    return Texte::text(QStringLiteral("login.fehler"));
}

} // namespace Fehlertext
