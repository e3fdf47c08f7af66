#pragma once

#include "Vokami/Overlays/Live/WortBand.h"

#include <QStringList>

// Words standing where the band lays them out, the newest last, all transitions done.
inline QList<WortBandEintrag> stehendeWoerter(const QString& text, double breite, double groesse) {
    const QStringList texte = text.split(' ');
    const QList<double> x = WortBand::positionen(texte, breite, groesse);
    QList<WortBandEintrag> e;
    for (qsizetype k = 0; k < texte.size(); ++k) {
        WortBandEintrag w;
        w.id = k + 1;
        w.text = texte[k];
        w.stufe = int(texte.size() - 1 - k);
        w.x = x[k];
        e.append(w);
    }
    return e;
}
