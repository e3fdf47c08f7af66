/*
 * Compares two texts word by word and shortens long unchanged runs. woerter cuts each text into
 * words, nummern turns these into integers through one shared table, vergleiche skips the common
 * start and laufe walks the rest. haengeAn merges neighbouring words of one kind on the way, so
 * adjacent segments of a result differ in kind. kompakt needs only such a list, not the texts.
 * Letter case and punctuation count as differences, canonically equivalent spellings do not.
 */
#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <memory>
#include <vector>

namespace WortDiff {
namespace {

// `anfang` must be the start of a grapheme cluster inside the text. Only the cluster's first code
// point decides, so CR LF or a space carrying a combining mark is one separator as a whole.
bool istTrenner(const QString& text, qsizetype anfang) {
    const QChar c = text.at(anfang);
    char32_t skalar = c.unicode();
    if (c.isHighSurrogate() && anfang + 1 < text.size() && text.at(anfang + 1).isLowSurrogate())
        skalar = QChar::surrogateToUcs4(c, text.at(anfang + 1));
    // QChar::isSpace covers White_Space, including U+000A–000D, U+0085, U+2028 and U+2029.
    return QChar::isSpace(skalar);
}

// Maps every word to a number that is equal exactly for canonically equivalent words, so
// the quadratic fill compares integers instead of strings.
std::vector<int> nummern(const QStringList& woerter, QHash<QString, int>& verzeichnis) {
    std::vector<int> ergebnis;
    ergebnis.reserve(woerter.size());
    for (const auto& w : woerter) {
        const QString form = w.normalized(QString::NormalizationForm_C);
        auto it = verzeichnis.constFind(form);
        // The size is read before the insertion, so new forms get 0, 1, 2 and so on. Both texts
        // must go through the same table: "das ist gut" gives 0 1 2, and "das war gut" after it
        // gives 0 3 2.
        if (it == verzeichnis.constEnd()) it = verzeichnis.insert(form, int(verzeichnis.size()));
        ergebnis.push_back(it.value());
    }
    return ergebnis;
}

void haengeAn(QList<Segment>& liste, const QString& wort, Art art) {
    if (!liste.isEmpty() && liste.last().art == art) {
        liste.last().text += QLatin1Char(' ');
        liste.last().text += wort;
    } else {
        liste.append({wort, art});
    }
}

// Fills the table of longest common subsequences of the suffixes a[p+i..] and b[p+j..]
// and walks it from (0, 0); leaves i and j where one side ran out.
void laufe(const std::vector<int>& na, const std::vector<int>& nb, qsizetype p,
           const QStringList& a, const QStringList& b, QList<Segment>& liste, qsizetype& i,
           qsizetype& j) {
    // 32-bit cells: the values never exceed the shorter word count, which the cap bounds.
    using Zelle = std::int32_t;
    const qsizetype zeilen = qsizetype(na.size()) - p + 1;
    const qsizetype spalten = qsizetype(nb.size()) - p + 1;
    // Not value-initialised: only the last row and column need zeros, the fill writes the rest.
    std::unique_ptr<Zelle[]> tabelle(new Zelle[std::size_t(zeilen * spalten)]);
    const auto L = [&](qsizetype zi, qsizetype sp) -> Zelle& {
        return tabelle[std::size_t(zi * spalten + sp)];
    };
    for (qsizetype sp = 0; sp < spalten; ++sp)
        L(zeilen - 1, sp) = 0;
    for (qsizetype zi = zeilen - 2; zi >= 0; --zi) {
        const int ai = na[std::size_t(p + zi)];
        Zelle* zeile = &L(zi, 0);
        const Zelle* unten = &L(zi + 1, 0);
        zeile[spalten - 1] = 0;
        // Each cell reads the one below, the one to its right or the one diagonally below, so the
        // fill has to run from the bottom right corner.
        for (qsizetype sp = spalten - 2; sp >= 0; --sp) {
            zeile[sp] = ai == nb[std::size_t(p + sp)] ? Zelle(unten[sp + 1] + 1)
                                                      : std::max(unten[sp], zeile[sp + 1]);
        }
    }
    const qsizetype n = qsizetype(na.size());
    const qsizetype m = qsizetype(nb.size());
    while (p + i < n && p + j < m) {
        if (na[std::size_t(p + i)] == nb[std::size_t(p + j)]) {
            // Where two equal words differ in their normalisation, the spelling from `a` is the
            // one kept.
            haengeAn(liste, a[p + i], Art::gleich);
            ++i;
            ++j;
        } else if (L(i + 1, j) < L(i, j + 1)) {
            haengeAn(liste, b[p + j], Art::eingefuegt);
            ++j;
        } else {
            haengeAn(liste, a[p + i], Art::entfernt);
            ++i;
        }
    }
}

QStringList anLeerzeichen(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QStringList woerter(const QString& text) {
    QStringList ergebnis;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // -1 means that no word is open. In a run of separators only the first one closes a word, so
    // "ab", two spaces and "c" give "ab" at offset 2 and "c" after the loop, with no empty word
    // between.
    qsizetype wortAnfang = -1;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype naechste = finder.toNextBoundary();
        if (naechste < 0) naechste = text.size();
        if (istTrenner(text, pos)) {
            if (wortAnfang >= 0) ergebnis.append(text.mid(wortAnfang, pos - wortAnfang));
            wortAnfang = -1;
        } else if (wortAnfang < 0) {
            wortAnfang = pos;
        }
        pos = naechste;
    }
    if (wortAnfang >= 0) ergebnis.append(text.mid(wortAnfang));
    return ergebnis;
}

// Must stay the same test as in vergleiche, since it tells a refusal from the empty list for two
// texts without words. Exactly 4,000,000 pairs still pass, and a text without words is never too
// large.
bool zuGross(const QString& roh, const QString& ergebnis) {
    return std::int64_t(woerter(roh).size()) * std::int64_t(woerter(ergebnis).size()) >
           zellenGrenze;
}

QList<Segment> vergleiche(const QString& roh, const QString& ergebnis) {
    const QStringList a = woerter(roh);
    const QStringList b = woerter(ergebnis);
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (n == 0 && m == 0) return {};
    if (std::int64_t(n) * std::int64_t(m) > zellenGrenze) return {};

    QHash<QString, int> verzeichnis;
    const std::vector<int> na = nummern(a, verzeichnis);
    const std::vector<int> nb = nummern(b, verzeichnis);

    QList<Segment> liste;
    // A common start is walked as equal pairs anyway; skipping it shrinks the table without
    // changing any step of the walk behind it.
    qsizetype p = 0;
    while (p < n && p < m && na[std::size_t(p)] == nb[std::size_t(p)]) {
        haengeAn(liste, a[p], Art::gleich);
        ++p;
    }

    qsizetype i = 0;
    qsizetype j = 0;
    laufe(na, nb, p, a, b, liste, i, j);
    // At most one of the two loops has work, because laufe stops only when one side has run out.
    for (; p + i < n; ++i)
        haengeAn(liste, a[p + i], Art::entfernt);
    for (; p + j < m; ++j)
        haengeAn(liste, b[p + j], Art::eingefuegt);
    return liste;
}

bool hatAenderungen(const QList<Segment>& segmente) {
    for (const auto& s : segmente)
        if (s.art != Art::gleich) return true;
    return false;
}

bool istPraktischGleich(const QString& a, const QString& b) {
    return woerter(a).join(QLatin1Char(' ')).normalized(QString::NormalizationForm_C) ==
           woerter(b).join(QLatin1Char(' ')).normalized(QString::NormalizationForm_C);
}

QList<Segment> kompakt(const QList<Segment>& segmente, int kontext) {
    // A list of a single unchanged run has no change on either side and would otherwise shrink to
    // a bare ellipsis.
    if (!hatAenderungen(segmente)) return segmente;
    const int k = std::max(kontext, 0);
    const qsizetype anzahl = segmente.size();
    QList<Segment> ergebnis;
    ergebnis.reserve(anzahl);
    for (qsizetype pos = 0; pos < anzahl; ++pos) {
        const Segment& s = segmente[pos];
        if (s.art != Art::gleich) {
            ergebnis.append(s);
            continue;
        }
        const QStringList w = anLeerzeichen(s.text);
        const bool vorn = pos > 0;
        const bool hinten = pos < anzahl - 1;
        const qsizetype kopf = vorn ? k : 0;
        const qsizetype schwanz = hinten ? k : 0;
        // Context is kept only towards a neighbouring change, and the ellipsis must replace at
        // least two words. With k = 2 a run between two changes stays whole up to 5 words; 6 words
        // become two, the ellipsis and two.
        if (w.size() <= kopf + schwanz + 1) {
            ergebnis.append(s);
            continue;
        }
        QStringList teile;
        const qsizetype stueck = std::min<qsizetype>(k, w.size());
        if (vorn) teile.append(w.mid(0, stueck).join(QLatin1Char(' ')));
        teile.append(QStringLiteral("\u2026"));
        if (hinten) teile.append(w.mid(w.size() - stueck).join(QLatin1Char(' ')));
        // With k = 0 the joined pieces are empty and would leave stray spaces around the ellipsis.
        teile.removeAll(QString());
        ergebnis.append({teile.join(QLatin1Char(' ')), Art::gleich});
    }
    return ergebnis;
}

} // namespace WortDiff
