/*
 * Lists the three permissions and gives the message key for each.
 */
#include "VokamiCore/Grundlagen/Berechtigung.h"

const QList<Berechtigung>& Berechtigung::alle() {
    static const QList<Berechtigung> liste{bedienungshilfen, bildschirmaufnahme, automation};
    return liste;
}

QString Berechtigung::meldungsSchluessel() const {
    switch (fall_) {
    case bedienungshilfen:
        return QStringLiteral("recht.bedienungshilfen");
    case bildschirmaufnahme:
        return QStringLiteral("recht.bildschirm");
    case automation:
        return QStringLiteral("recht.automation");
    }
    // Reached only when fall_ holds a value outside the enum, since the switch covers its three
    // cases.
    return QStringLiteral("recht.bedienungshilfen");
}
