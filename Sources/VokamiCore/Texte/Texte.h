#pragma once

#include <QString>

#include <memory>

class Speicher;

// The interface language of the run and lookups in it.
namespace Texte {

// Two-letter code; at first use the stored interface language ("uiSprache").
QString sprache();
// Start-up and the first-run language step set it; thread-safe.
void setzeSprache(const QString& code);

// What the run starts with: the stored interface language of that suite.
QString anfangsSprache(const std::shared_ptr<Speicher>& speicher);

// The text of a key in the run's language (see Lokalisierung for the key convention).
QString text(const QString& schluessel);

} // namespace Texte
