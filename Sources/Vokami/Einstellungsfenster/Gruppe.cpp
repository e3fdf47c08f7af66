/*
 * Maps the sidebar groups to their raw strings and back, the way back by searching the fixed list
 * from alle().
 */
#include "Vokami/Einstellungsfenster/Gruppe.h"

#include "VokamiCore/Einstellungen/Rohwert.h"

const QList<Gruppe>& Gruppe::alle() {
    static const QList<Gruppe> liste = {aufnahme, diktat, assistent, darstellung, allgemein};
    return liste;
}

std::optional<Gruppe> Gruppe::ausRohwert(const QString& rohwert) {
    return Rohwert::finde(alle(), rohwert);
}

QString Gruppe::rohwert() const {
    switch (fall_) {
    case aufnahme:
        return QStringLiteral("aufnahme");
    case diktat:
        return QStringLiteral("diktat");
    case assistent:
        return QStringLiteral("assistent");
    case darstellung:
        return QStringLiteral("darstellung");
    case allgemein:
        return QStringLiteral("allgemein");
    }
    // Reached only when fall_ holds none of the listed cases; a new case needs its own branch
    // above.
    return {};
}
