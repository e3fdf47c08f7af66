/*
 * Converts an edition's table of C strings into the Qt types that views read, keeping the order of
 * sections and entries. The strings are copied, so the result does not depend on the table.
 */
#include "VokamiCore/Texte/Handbuch/HandbuchBau.h"

namespace HandbuchBau {

QList<HandbuchAbschnitt> baue(std::initializer_list<Abschnitt> abschnitte) {
    QList<HandbuchAbschnitt> liste;
    liste.reserve(static_cast<qsizetype>(abschnitte.size()));
    for (const Abschnitt& a : abschnitte) {
        HandbuchAbschnitt abschnitt{QString::fromUtf8(a.symbol), QString::fromUtf8(a.titel), {}};
        for (const Eintrag& e : a.eintraege) {
            std::optional<QString> beispiel;
            // A null pointer leaves the optional empty, whereas "" would give an example that is
            // present but blank.
            if (e.beispiel) beispiel.emplace(QString::fromUtf8(e.beispiel));
            abschnitt.eintraege.append(HandbuchEintrag(beispiel, QString::fromUtf8(e.text)));
        }
        // The finished section is moved, as it is not used again in this pass.
        liste.append(std::move(abschnitt));
    }
    return liste;
}

} // namespace HandbuchBau
