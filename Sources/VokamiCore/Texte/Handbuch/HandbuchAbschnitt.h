#pragma once

#include "VokamiCore/Texte/Handbuch/HandbuchEintrag.h"

#include <QList>
#include <QString>

// One section of the manual. `symbol` names a pictogram; views map it to an icon.
struct HandbuchAbschnitt {
    QString symbol;
    QString titel;
    QList<HandbuchEintrag> eintraege;

    bool operator==(const HandbuchAbschnitt&) const = default;
};
