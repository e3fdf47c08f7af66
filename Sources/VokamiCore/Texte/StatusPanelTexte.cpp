/*
 * Prepares texts for the status panel: label keys, shortened text and the message for a failed
 * save. Only the last is translated here; statusLabel returns a key that still needs a lookup.
 */
#include "VokamiCore/Texte/StatusPanelTexte.h"

#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Texte/Texte.h"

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
    // Steps by grapheme, so an emoji or accented letter is never cut apart. "ab cd" with max 3 is
    // cut after "ab " and gives "ab…".
    while (zeichen < max) {
        const qsizetype naechste = finder.toNextBoundary();
        if (naechste < 0) return getrimmt; // at most `max` characters
        schnitt = naechste;
        ++zeichen;
    }
    // Text of exactly `max` characters ends here uncut.
    if (schnitt >= getrimmt.size()) return getrimmt;
    return Leerraum::ohneRandBlanks(getrimmt.left(schnitt)) + QStringLiteral("…");
}

QString speicherfehler(const QString& grund) {
    QString anzeige = grund;
    if (grund == QString::fromUtf8(SichereDatei::schreibgeschuetzt)) {
        anzeige = Texte::text(QStringLiteral("datei.schreibgeschuetzt"));
    } else {
        for (const auto& s : SichereDatei::schritte) {
            const QString name = QString::fromUtf8(s.name) + QStringLiteral(": ");
            if (!grund.startsWith(name)) continue;
            const QString schluessel = QStringLiteral("datei.schritt.") + QLatin1String(s.id);
            // Only the step name before ": " is translated; the rest is kept.
            anzeige = Texte::text(schluessel) + QStringLiteral(": ") + grund.mid(name.size());
            break;
        }
    }
    return Texte::text(QStringLiteral("panel.nichtGespeichert")).arg(anzeige);
}

} // namespace StatusPanelTexte
