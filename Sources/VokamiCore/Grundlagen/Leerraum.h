#pragma once

#include <QString>

// Trimming rules the records share.
namespace Leerraum {

// Trims blanks (space separators) and tabs at both ends; line breaks stay.
QString ohneRandBlanks(const QString& text);

// True when nothing but blanks and tabs is left.
inline bool istBlank(const QString& text) {
    return ohneRandBlanks(text).isEmpty();
}

} // namespace Leerraum
