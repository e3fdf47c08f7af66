/*
 * Rethrows the stored exception so that the catch clauses can sort it; fehler must not be null.
 */
#include "VokamiCore/Grundlagen/Ausnahmetext.h"

namespace Ausnahmetext {

QString von(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unbekannter Fehler");
    }
}

} // namespace Ausnahmetext
