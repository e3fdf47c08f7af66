/*
 * Splits the transcript into words and carries their identities over from the previous list by
 * position. setze() compares each new word with the old one at the same index and passes the
 * result to setzeWoerter(), which swaps the list and sends the signal. Comparisons use composed
 * text, while the words keep the spelling they came with.
 */
#include "Vokami/Overlays/Live/LiveBoxModel.h"

#include <QTextBoundaryFinder>

namespace {

// Pieces between whole characters equal to U+0020; a space that carries a combining mark
// is a different character and stays inside its word.
QStringList zerlege(const QString& text) {
    QStringList teile;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype anfang = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype naechste = finder.toNextBoundary();
        if (naechste < 0) naechste = text.size();
        if (naechste - pos == 1 && text.at(pos) == QLatin1Char(' ')) {
            // In a run of spaces nothing lies between anfang and pos, so no empty word arises: two
            // spaces between "a" and "b" still give two words.
            if (pos > anfang) teile.append(text.mid(anfang, pos - anfang));
            anfang = naechste;
        }
        pos = naechste;
    }
    if (text.size() > anfang) teile.append(text.mid(anfang));
    return teile;
}

QString nfc(const QString& s) {
    return s.normalized(QString::NormalizationForm_C);
}

// Prefix test on whole characters under canonical equivalence.
bool beginntMit(const QString& wort, const QString& anfang) {
    const QString w = nfc(wort);
    const QString a = nfc(anfang);
    if (!w.startsWith(a)) return false;
    if (a.size() == w.size() || a.isEmpty()) return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, w);
    finder.setPosition(a.size());
    // The match must end between whole characters: "x" does not begin an "x" that carries a
    // combining circumflex, although the code units match.
    return finder.isAtBoundary();
}

} // namespace

LiveBoxModel::LiveBoxModel(QObject* parent)
    : QObject(parent) {}

void LiveBoxModel::setze(const QString& text) {
    const QStringList neu = zerlege(text);
    const QList<Wort>& alt = woerter_;
    QList<Wort> ergebnis;
    ergebnis.reserve(neu.size());
    for (qsizetype i = 0; i < neu.size(); ++i) {
        if (i >= alt.size()) {
            ergebnis.append({++zaehler_, neu[i]});
        } else if (nfc(alt[i].text) == nfc(neu[i])) {
            // Copies the old entry whole, so an equivalent but differently encoded spelling does
            // not replace the text.
            ergebnis.append(alt[i]);
        } else if (i == neu.size() - 1 &&
                   (beginntMit(neu[i], alt[i].text) || beginntMit(alt[i].text, neu[i]))) {
            // From "ich ge" to "ich gehe" the second word keeps its id. From "ich ge" to "ich gehe
            // heute" it is no longer last and gets a new one.
            ergebnis.append({alt[i].id, neu[i]});
        } else {
            ergebnis.append({++zaehler_, neu[i]});
        }
    }
    setzeWoerter(std::move(ergebnis));
}

// Leaves the counter alone, so ids handed out after clearing the list do not repeat earlier ones.
void LiveBoxModel::setzeWoerter(QList<Wort> woerter) {
    woerter_ = std::move(woerter);
    emit woerterGeaendert();
}

void LiveBoxModel::setzeAktiv(bool aktiv) {
    aktiv_ = aktiv;
    emit aktivGeaendert();
}
