/*
 * Trims by moving two indexes inward and copying what lies between; in a text of blanks alone they
 * meet and the result is empty.
 */
#include "VokamiCore/Grundlagen/Leerraum.h"

namespace Leerraum {

namespace {
bool istBlankZeichen(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

QString ohneRandBlanks(const QString& text) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && istBlankZeichen(text.at(anfang)))
        ++anfang;
    while (ende > anfang && istBlankZeichen(text.at(ende - 1)))
        --ende;
    return text.mid(anfang, ende - anfang);
}

} // namespace Leerraum
