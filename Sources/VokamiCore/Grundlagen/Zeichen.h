#pragma once

#include <QString>
#include <QStringList>

// Counting what a user sees in a text: characters are extended grapheme clusters, words
// are separated by Unicode white space (line breaks and the no-break space included).
namespace Zeichen {

qsizetype anzahl(const QString& text);

// The first n characters of the text (the whole text when it has no more).
QString erste(const QString& text, qsizetype n);

// The pieces between white space, empty pieces dropped; punctuation stays in its word.
QStringList woerter(const QString& text);

// U+FFFC: where an embedded object (a link, a paragraph of a web page) sits in its
// parent's accessible text.
inline constexpr char16_t objektPlatzhalter = 0xFFFC;

// True when the text holds placeholders of embedded objects and white space and nothing
// else: no text a user reads, so a field or selection made of it counts as empty.
bool nurPlatzhalter(const QString& text);

} // namespace Zeichen
