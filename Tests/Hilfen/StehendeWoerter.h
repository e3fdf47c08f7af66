#pragma once

#include "Vokami/Overlays/Live/WortBand.h"

#include <QStringList>

// Words standing where the band lays them out, the newest last, all transitions done.
inline QList<WortBandEintrag> stehendeWoerter(const QString& text, double breite, double groesse) {
    return WortBand::stehend(text.split(' '), breite, groesse);
}
