/*
 * Counts, cuts and splits text without changing it. Characters follow Qt's grapheme boundaries;
 * words and placeholders are tested per UTF-16 unit.
 */
#include "VokamiCore/Grundlagen/Zeichen.h"

#include <QTextBoundaryFinder>

namespace Zeichen {

qsizetype anzahl(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The start is not reported as a boundary, so an empty text gives 0.
    while (finder.toNextBoundary() >= 0)
        ++n;
    return n;
}

QString erste(const QString& text, qsizetype n) {
    if (n <= 0) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype gezaehlt = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++gezaehlt == n) return text.left(finder.position());
    }
    return text;
}

QStringList woerter(const QString& text) {
    QStringList ergebnis;
    qsizetype anfang = -1;
    // Goes one step past the last index, so a word at the very end is closed too: "a bc" yields
    // "a" at i = 1 and "bc" at i = 4.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // Every white-space character of Unicode lies in the basic plane.
        const bool trenner = i == text.size() || text.at(i).isSpace();
        if (!trenner && anfang < 0) anfang = i;
        if (trenner && anfang >= 0) {
            ergebnis.append(text.mid(anfang, i - anfang));
            anfang = -1;
        }
    }
    return ergebnis;
}

bool nurPlatzhalter(const QString& text) {
    // Stays false for empty or purely white text.
    bool platzhalter = false;
    for (const QChar c : text) {
        if (c == QChar(objektPlatzhalter))
            platzhalter = true;
        else if (!c.isSpace())
            return false;
    }
    return platzhalter;
}

} // namespace Zeichen
