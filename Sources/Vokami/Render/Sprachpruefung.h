#pragma once

#include "Vokami/Render/Textpruefung.h"
#include "VokamiCore/Texte/Lokalisierung.h"

#include <QList>
#include <QString>

class QWidget;

// Finds visible texts that are not in the language of the pass: a text that is another
// language's translation of a key whose translation here differs, and no translation
// here at all (a German "Speichern" written into an English page). Whole texts are
// compared, so composed texts, numbers, names and user data, which match no table entry,
// are never findings, and a word that is the same in two languages is a translation of
// both. Case does not count: a card title shows its text in capitals. A text hard-coded in the code
// and missing from every table goes unseen.
namespace Sprachpruefung {

struct SichtbarerText {
    QString text;
    QString wo; // the widget class and object name, and where on it (tooltip, item …)
};

// What a user can read or hover on the widget and its visible descendants: label,
// button, group box and tab texts, combo box and list items, placeholders, spin box
// prefixes and suffixes, tooltips and window titles. Text typed into a field is the
// user's, not the interface's, and is left out. Rich text comes as the plain text shown.
QList<SichtbarerText> sammle(QWidget& wurzel);

struct Befund {
    QString text;
    QString wo;
    QString schluessel;   // the key the text belongs to
    QString textSprache;  // the language the text is in
    QString uebersetzung; // the key's text in the pass's language
    QString beschreibung() const;
};

QList<Befund> pruefe(const QList<SichtbarerText>& texte, const QString& sprache,
                     const Lokalisierung::Tabellen& tabellen);
// The widget's texts (sammle) and the runs it painted that are none of them: the
// captions a painter draws itself.
QList<Befund> pruefe(QWidget& wurzel, const QList<Textpruefung::Lauf>& gemalt,
                     const QString& sprache, const Lokalisierung::Tabellen& tabellen);

} // namespace Sprachpruefung
