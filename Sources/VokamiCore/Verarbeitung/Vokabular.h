#pragma once

#include <QString>

#include <optional>

// The user's vocabulary: terms separated by commas, written joined by ", ". Pure.
namespace Vokabular {

// The list with the trimmed word added, in normal form; the list unchanged when the word
// is blank or already in it (ignoring letter case).
QString hinzufuegen(const QString& wort, const QString& liste);

// The first word of the corrected text that looks like a new proper term: not said in
// `roh`, not in the vocabulary, no stop word, at least 3 characters, and with a capital
// after its first character or, from the second word on, a capital initial.
std::optional<QString> lernKandidat(const QString& roh, const QString& korrigiert,
                                    const QString& vokabular);

} // namespace Vokabular
