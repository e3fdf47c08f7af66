#pragma once

#include "VokamiCore/Texte/Texte.h"

#include <QString>

// The settings pages' texts by their key.
namespace SeitenText {

inline QString t(const char* key) {
    return Texte::text(QString::fromLatin1(key));
}

} // namespace SeitenText
