#pragma once

#include "VokamiCore/Aufnahmemodus.h"
#include "VokamiCore/Verarbeitung/DiktatPlan.h"

#include <QString>

// Decides what a transcript becomes: cleaned up, inserted as it is, an edit of the
// selection, an action, or nothing. Pure.
namespace DiktatRouter {

// The longest selection, in characters, that can be edited.
inline constexpr int maxMarkiertLaenge = 8000;

DiktatPlan plane(const QString& roh, Aufnahmemodus modus, const QString& markiert);

// Words: pieces between white space (line breaks and no-break spaces included).
int woerter(const QString& text);
// User-perceived characters (grapheme clusters).
int zeichen(const QString& text);

} // namespace DiktatRouter
