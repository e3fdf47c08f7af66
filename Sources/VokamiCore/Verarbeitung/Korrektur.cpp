/*
 * Measures an insertion's age to the millisecond: with the default window 10.000 s passes and
 * 10.001 s does not.
 */
#include "VokamiCore/Verarbeitung/Korrektur.h"

namespace Korrektur {

bool darfRevert(const std::optional<QDateTime>& letzteEinfuegung, const QDateTime& jetzt,
                double fensterSek) {
    if (!letzteEinfuegung) return false;
    const double d = static_cast<double>(letzteEinfuegung->msecsTo(jetzt)) / 1000.0;
    return d >= 0 && d <= fensterSek;
}

} // namespace Korrektur
