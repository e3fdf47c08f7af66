/*
 * Answers every question about a settings page from one constant table, indexed by the page's enum
 * value. Lookup by raw value goes the other way, searching the list from alle().
 */
#include "Vokami/Einstellungsfenster/Kategorie.h"

#include "VokamiCore/Einstellungen/Rohwert.h"

namespace {

struct Eintrag {
    const char* name;
    const char* rohwert; // UTF-8
    const char* symbol;
    Gruppe::Fall gruppe;
};

// Rows must stand in the order of Kategorie::Fall, because the accessors index by fall_:
// faehigkeiten is 6 and so reads the seventh row.
constexpr Eintrag tabelle[] = {
    {"tasten", "Tasten", "keyboard", Gruppe::aufnahme},
    {"mikrofon", "Mikrofon", "mic", Gruppe::aufnahme},
    {"sprache", "Sprache", "globe", Gruppe::aufnahme},
    {"schreibstil", "Schreibstil", "text.alignleft", Gruppe::diktat},
    {"vokabular", "Vokabular", "character.book.closed", Gruppe::diktat},
    {"bausteine", "Bausteine", "text.badge.plus", Gruppe::diktat},
    {"faehigkeiten", "F\xC3\xA4higkeiten", "bolt.circle", Gruppe::assistent},
    {"verzeichnisse", "Verzeichnisse", "folder.badge.gearshape", Gruppe::assistent},
    {"mcp", "MCP", "puzzlepiece.extension", Gruppe::assistent},
    {"hud", "HUD", "waveform.circle", Gruppe::darstellung},
    {"verhalten", "Verhalten", "slider.horizontal.3", Gruppe::allgemein},
    {"konto", "Konto", "person.crop.circle", Gruppe::allgemein},
    {"aktualisierung", "Aktualisierung", "arrow.triangle.2.circlepath", Gruppe::allgemein},
};
// Catches a missing or surplus row, but not two rows that have changed places.
static_assert(std::size(tabelle) == std::size_t(Kategorie::anzahl));

} // namespace

const QList<Kategorie>& Kategorie::alle() {
    static const QList<Kategorie> liste = [] {
        QList<Kategorie> l;
        // Stops before anzahl, which is the count and not a page.
        for (int i = 0; i < int(anzahl); ++i)
            l.append(Kategorie(Fall(i)));
        return l;
    }();
    return liste;
}

std::optional<Kategorie> Kategorie::ausRohwert(const QString& rohwert) {
    return Rohwert::finde(alle(), rohwert);
}

QString Kategorie::rohwert() const {
    // Decoded as UTF-8 because of the umlaut in one title; names and symbols are plain ASCII, so
    // Latin-1 is enough for them.
    return QString::fromUtf8(tabelle[fall_].rohwert);
}

QString Kategorie::name() const {
    return QString::fromLatin1(tabelle[fall_].name);
}

QString Kategorie::symbol() const {
    return QString::fromLatin1(tabelle[fall_].symbol);
}

Gruppe Kategorie::gruppe() const {
    return tabelle[fall_].gruppe;
}
