#pragma once

#include "VokamiCore/Texte/Handbuch/HandbuchAbschnitt.h"

#include <QList>

// The user manual as program text, in six editions, so that the manual window and the
// cheat sheet work without network and without the translation tables.
namespace Handbuch {
// "en", "fr", "es", "ja", "zh" (exact, case-sensitive); anything else gets German.
const QList<HandbuchAbschnitt>& abschnitte(const QString& sprache);
} // namespace Handbuch

// Each edition is built once at first use and shared afterwards.
namespace HandbuchDE {
const QList<HandbuchAbschnitt>& abschnitte();
}
namespace HandbuchEN {
const QList<HandbuchAbschnitt>& abschnitte();
}
namespace HandbuchES {
const QList<HandbuchAbschnitt>& abschnitte();
}
namespace HandbuchFR {
const QList<HandbuchAbschnitt>& abschnitte();
}
namespace HandbuchJA {
const QList<HandbuchAbschnitt>& abschnitte();
}
namespace HandbuchZH {
const QList<HandbuchAbschnitt>& abschnitte();
}
