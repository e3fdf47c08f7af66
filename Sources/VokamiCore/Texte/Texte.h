#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class Speicher;

// The interface language of the run and lookups in it.
namespace Texte {

// Two-letter code; at first use the stored interface language ("uiSprache").
QString sprache();
// Start-up and the first-run language step set it; thread-safe.
void setzeSprache(const QString& code);
// Forgets what was set: the next use reads the stored language again (each test starts so).
void vergissSprache();

// What the run starts with: the stored interface language of that suite.
QString anfangsSprache(const std::shared_ptr<Speicher>& speicher);

// The text of a key in the run's language (see Lokalisierung for the key convention).
QString text(const QString& schluessel);

// A counted unit in the run's language: the text of schluessel + ".eins" where that
// language says one thing (English "1 dictation", French also for 0), else of schluessel.
// Languages without plural forms have both keys alike.
QString anzahl(const QString& schluessel, qint64 n);

// The locale of the interface language: numbers ("1.234" in German), decimals and times
// are written as that language writes them, whatever the system locale is.
QLocale gebietsschema();

} // namespace Texte
