/*
 * Picks the manual edition for a language code and passes on a reference to that edition's own
 * list, without copying it.
 */
#include "VokamiCore/Texte/Handbuch/Handbuch.h"

namespace Handbuch {

const QList<HandbuchAbschnitt>& abschnitte(const QString& sprache) {
    if (sprache == u"en") return HandbuchEN::abschnitte();
    if (sprache == u"fr") return HandbuchFR::abschnitte();
    if (sprache == u"es") return HandbuchES::abschnitte();
    if (sprache == u"ja") return HandbuchJA::abschnitte();
    if (sprache == u"zh") return HandbuchZH::abschnitte();
    // "EN" and "en-US" match no comparison above, so both end up here.
    return HandbuchDE::abschnitte();
}

} // namespace Handbuch
