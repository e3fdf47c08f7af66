/*
 * Maintains the comma-separated vocabulary and finds a word worth adding to it by comparing a raw
 * transcript with its corrected text. Both texts are cut into words of grapheme clusters, and
 * comparisons run on lower-case forms. lernKandidat() only proposes a word and leaves the list
 * alone; hinzufuegen() returns a new list and stores nothing.
 */
#include "VokamiCore/Verarbeitung/Vokabular.h"

#include "VokamiCore/Grundlagen/Leerraum.h"

#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <utility>

namespace Vokabular {

namespace {

// Entries must be lower case, because they are looked up with the lower-cased word.
const QSet<QString>& stoppwoerter() {
    static const QSet<QString> woerter = {
        QStringLiteral("ich"),   QStringLiteral("du"),   QStringLiteral("der"),
        QStringLiteral("die"),   QStringLiteral("das"),  QStringLiteral("und"),
        QStringLiteral("aber"),  QStringLiteral("oder"), QStringLiteral("ein"),
        QStringLiteral("eine"),  QStringLiteral("dass"), QStringLiteral("weil"),
        QStringLiteral("nicht"), QStringLiteral("auch"), QStringLiteral("noch"),
        QStringLiteral("schon"), QStringLiteral("mir"),  QStringLiteral("mich"),
        QStringLiteral("dir"),   QStringLiteral("dich"), QStringLiteral("wir"),
        QStringLiteral("ihr")};
    return woerter;
}

// The pieces between commas, trimmed of blanks and tabs, empty ones dropped.
QStringList eintraege(const QString& liste) {
    QStringList ergebnis;
    for (const QString& teil : liste.split(u',', Qt::SkipEmptyParts)) {
        const QString t = Leerraum::ohneRandBlanks(teil);
        if (!t.isEmpty()) ergebnis.append(t);
    }
    return ergebnis;
}

char32_t ersterCodepunkt(QStringView zeichen) {
    // toUcs4() joins surrogate pairs, so letters beyond U+FFFF are classified correctly. An empty
    // view gives 0, which is neither letter, number nor upper case.
    return zeichen.isEmpty() ? 0 : zeichen.toUcs4().value(0);
}

bool istWortzeichen(QStringView zeichen) {
    // The first code point decides for the whole cluster, so a letter followed by a combining
    // accent still counts as a letter.
    const char32_t c = ersterCodepunkt(zeichen);
    return QChar::isLetter(c) || QChar::isNumber(c);
}

bool istGross(QStringView zeichen) {
    return QChar::isUpper(ersterCodepunkt(zeichen));
}

// A word as its characters (grapheme clusters).
struct Wort {
    QStringList zeichen;
    QString text() const { return zeichen.join(QString()); }
};

// Maximal runs of letters and digits; every other character separates.
QList<Wort> woerter(const QString& text) {
    QList<Wort> ergebnis;
    Wort aktuell;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype anfang = 0;
    // toNextBoundary() returns -1 after the end of the text, which ends the loop.
    for (qsizetype ende = finder.toNextBoundary(); ende >= 0; ende = finder.toNextBoundary()) {
        const QStringView zeichen = QStringView(text).mid(anfang, ende - anfang);
        if (istWortzeichen(zeichen)) {
            aktuell.zeichen.append(zeichen.toString());
        } else if (!aktuell.zeichen.isEmpty()) {
            // The exchange also empties aktuell for the next word, and the check above skips runs
            // of separators: "E-Mail" gives "E" and "Mail".
            ergebnis.append(std::exchange(aktuell, {}));
        }
        anfang = ende;
    }
    // A word that reaches the end of the text has no separator after it to close it.
    if (!aktuell.zeichen.isEmpty()) ergebnis.append(aktuell);
    return ergebnis;
}

} // namespace

QString hinzufuegen(const QString& wort, const QString& liste) {
    const QString w = wort.trimmed();
    // An empty word or a duplicate in any case returns the list exactly as it came. Only a real
    // addition rewrites the separators: "Qt,KDE" plus "HUD" becomes "Qt, KDE, HUD".
    if (w.isEmpty()) return liste;
    QStringList teile = eintraege(liste);
    for (const QString& t : teile)
        if (t.compare(w, Qt::CaseInsensitive) == 0) return liste;
    teile.append(w);
    return teile.join(QStringLiteral(", "));
}

std::optional<QString> lernKandidat(const QString& roh, const QString& korrigiert,
                                    const QString& vokabular) {
    // Since case is ignored, a word whose correction changed only its capitals counts as said and
    // is not proposed.
    QSet<QString> gesagt;
    for (const Wort& w : woerter(roh))
        gesagt.insert(w.text().toLower());
    QSet<QString> bekannt;
    for (const QString& t : eintraege(vokabular))
        bekannt.insert(t.toLower());

    const QList<Wort> kandidaten = woerter(korrigiert);
    for (qsizetype position = 0; position < kandidaten.size(); ++position) {
        const Wort& w = kandidaten[position];
        // Counts characters as the reader sees them, not UTF-16 units.
        if (w.zeichen.size() < 3) continue;
        const QString text = w.text();
        const QString klein = text.toLower();
        if (gesagt.contains(klein) || bekannt.contains(klein) || stoppwoerter().contains(klein))
            continue;
        bool innenGross = false;
        // Starts at 1 because a capital at the front is weighed separately below.
        for (qsizetype i = 1; i < w.zeichen.size() && !innenGross; ++i)
            innenGross = istGross(w.zeichen[i]);
        // The first word of the text may be capitalised just for its position, so it needs a
        // capital inside. From "wir nutzen cube flow" corrected to "Wir nutzen KubeFlow", the
        // first two words were said and "KubeFlow" is returned.
        if (innenGross || (position > 0 && istGross(w.zeichen.first()))) return text;
    }
    return std::nullopt;
}

} // namespace Vokabular
