#include "VokamiCore/Texte/StatusPanelTexte.h"

#include "VokamiCore/Grundlagen/Leerraum.h"

#include <QTextBoundaryFinder>

namespace StatusPanelTexte {

QString statusLabel(AppZustand zustand) {
    return statusSchluessel(zustand);
}

QString kuerze(const QString& text, int max) {
    const QString getrimmt = text.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, getrimmt);
    qsizetype schnitt = 0;
    int zeichen = 0;
    while (zeichen < max) {
        const qsizetype naechste = finder.toNextBoundary();
        if (naechste < 0) return getrimmt; // at most `max` characters
        schnitt = naechste;
        ++zeichen;
    }
    if (schnitt >= getrimmt.size()) return getrimmt;
    return Leerraum::ohneRandBlanks(getrimmt.left(schnitt)) + QStringLiteral("…");
}

} // namespace StatusPanelTexte
