#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// The members of a top-level JSON object, found without decoding them: where each key and
// each value stands in the text. For a settings file too large to parse whole: a huge value
// stays text while the rest is parsed as usual. Strings and their escapes are respected;
// nothing else is checked, so each part still goes through a parser (or einfacherWert)
// before it is used.
namespace JsonGliederung {

struct Glied {
    qsizetype schluesselAnfang = 0; // the key with its quotes
    qsizetype schluesselLaenge = 0;
    qsizetype wertAnfang = 0; // the value as written
    qsizetype wertLaenge = 0;
};

// nullopt when the text is not one object whose strings and brackets close.
std::optional<QList<Glied>> gliedere(QByteArrayView text);

// The value of the first member named `name` (a JSON key as written, with its quotes), as
// written; the scan ends there, so the rest of the text is neither read nor checked.
// nullopt when there is no such member or the text up to it is not such an object.
std::optional<QByteArrayView> wertVon(QByteArrayView text, QByteArrayView name);

// A stored value of the form {"<typ>":"<text>"}, checked completely: `typ` is 'y' (the text
// only base64 characters) or 's' (a valid JSON string: escapes, no control characters,
// UTF-8). `inhalt` is the text between the quotes, as written.
struct EinfacherWert {
    char typ = 0;
    QByteArrayView inhalt;
};
std::optional<EinfacherWert> einfacherWert(QByteArrayView wert);

} // namespace JsonGliederung
