/*
 * Prepares short texts for the status panel, cutting them at grapheme boundaries so that an emoji
 * or accented letter is not split.
 */
#include "VokamiCore/StatusPanelTexte.h"

#include <QTextBoundaryFinder>

namespace StatusPanelTexte {

namespace {

bool istBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString ohneBlanks(QString s) {
    qsizetype anfang = 0;
    while (anfang < s.size() && istBlank(s[anfang]))
        ++anfang;
    qsizetype ende = s.size();
    while (ende > anfang && istBlank(s[ende - 1]))
        --ende;
    return s.mid(anfang, ende - anfang);
}

} // namespace

QString statusLabel(AppZustand zustand) {
    return statusSchluessel(zustand);
}

QString kuerze(const QString& text, int max) {
    const QString getrimmt = text.trimmed();
    // Boundaries are QString offsets, while `zeichen` counts graphemes; an emoji that takes two
    // code units moves `schnitt` by 2 but counts once.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, getrimmt);
    qsizetype schnitt = 0;
    int zeichen = 0;
    while (zeichen < max) {
        const qsizetype naechste = finder.toNextBoundary();
        // Reached with fewer than `max` graphemes, and at once for empty text when `max` is
        // positive.
        if (naechste < 0) return getrimmt; // at most `max` characters
        schnitt = naechste;
        ++zeichen;
    }
    // Exactly `max` graphemes end at the text's end, so "abc" with 3 stays whole, while "ab cd"
    // with 3 becomes "ab…".
    if (schnitt >= getrimmt.size()) return getrimmt;
    return ohneBlanks(getrimmt.left(schnitt)) + QStringLiteral("…");
}

} // namespace StatusPanelTexte
