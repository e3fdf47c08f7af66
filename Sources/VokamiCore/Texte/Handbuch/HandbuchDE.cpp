/*
 * Holds the German manual as a table of literals and hands it out as one shared list. The table
 * goes through HandbuchBau::baue on the first call, and later calls return the same object.
 * Handbuch::abschnitte uses this edition for each code it has no branch for, so its wording also
 * reaches users whose language has no manual of its own. Key names and settings paths in it are
 * plain prose: changing a default key or renaming a settings page does not change them, so they
 * have to be edited here by hand.
 */
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Handbuch/HandbuchBau.h"

namespace HandbuchDE {

// The list is built when this function is first called, not at program start, so an edition nobody
// opens costs no conversion. C++ lets one thread run the initialisation while others arriving at
// the same time wait, so two threads cannot build it twice. If the build threw, for example for
// lack of memory, the list would count as uninitialised and the next call would try again. The
// reference stays valid until static objects are destroyed at exit; a destructor that runs after
// that must not use it.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Each section is a symbol, a title and its entries, and each entry is an example followed by
    // its explanation. The row starting "Linke Strg" gets that as its example, while a row
    // starting with nullptr is running text without one. Neighbouring literals are joined with
    // nothing between them, so the space at the end of "Zwei " is what keeps it apart from
    // "Tasten". A comma between two such pieces would make a third initialiser, which Eintrag does
    // not accept. The quotation marks inside the texts are typographic; a plain one would end the
    // literal.
    static const QList<HandbuchAbschnitt> a = HandbuchBau::baue({
        {"sparkles",
         "Erste Schritte",
         {
             {nullptr, "vokami schreibt, was du sagst – überall, wo ein Cursor blinkt. Zwei "
                       "Tasten, zwei Modi."},
             {"Linke Strg", "Diktat: sprechen → sauberer Text wird eingefügt."},
             {"Rechte Strg", "Aktion: einen Befehl auf markierten Text / die Seite anwenden."},
             {"Halten", "Taste gedrückt halten = Aufnahme, loslassen = fertig (Push-to-Talk)."},
             {"Doppeltippen", "Freihändig: Aufnahme einrasten, ohne die Taste zu halten – erneut "
                              "tippen zum Beenden."},
             {"Esc", "Bricht jede Aufnahme/Verarbeitung sofort ab – es wird nichts eingefügt."},
         }},
        {"mic",
         "Diktat",
         {
             {nullptr, "Diktiertaste drücken, natürlich sprechen, loslassen. vokami räumt auf: "
                       "Füllwörter raus, Versprecher korrigiert, Satzzeichen gesetzt."},
             {nullptr, "Den Schreibstil (z. B. normal, kurz, gehoben, Business) wählst du unter "
                       "Einstellungen → Schreibstil."},
             {nullptr, "Korrigierst du dich beim Sprechen („nein, doch lieber Dienstag“), zählt "
                       "nur die korrigierte Fassung."},
             {nullptr, "Zwischenablage-Modus (Einstellungen → Verhalten): Das Ergebnis bleibt "
                       "zusätzlich in der Zwischenablage."},
         }},
        {"text.alignleft",
         "Formatierung sprechen",
         {
             {"neuer Absatz", "Fügt einen Zeilenumbruch ein."},
             {"Aufzählung / Stichpunkte",
              "Macht aus dem Gesagten eine Liste mit Aufzählungszeichen."},
             {"Komma · Punkt · Doppelpunkt · Fragezeichen",
              "Setzt das jeweilige Satzzeichen, statt es auszuschreiben."},
             {nullptr, "Zählst du mehrere Dinge auf, erkennt vokami das als Liste und setzt eine "
                       "passende Überschrift darüber (z. B. „Einkaufsliste“)."},
         }},
        {"globe",
         "Übersetzen im Diktat",
         {
             {"übersetze ins Spanische, …",
              "Nenne am Anfang eine Zielsprache → der Rest wird idiomatisch übersetzt eingefügt."},
             {"auf Französisch: der Termin passt nicht",
              "Klappt mit jeder Sprache: „auf Französisch“, „ins Japanische“ …"},
             {nullptr,
              "Ohne Sprachhinweis bleibt es ein normales Diktat – es wird nichts übersetzt."},
         }},
        {"pencil.and.outline",
         "Markierten Text ändern",
         {
             {nullptr, "Text markieren → Aktionstaste (rechte Strg) → Änderung sagen. vokami "
                       "überarbeitet die Markierung und ersetzt sie an Ort und Stelle."},
             {"mach das förmlicher", "Ton anheben."},
             {"mach das kürzer", "Verdichten, ohne Inhalt zu verlieren."},
             {"korrigiere die Grammatik", "Rechtschreibung/Grammatik glätten."},
             {"übersetze das ins Englische", "Die Markierung übersetzen."},
             {nullptr,
              "Die Diktiertaste bleibt davon unberührt – sie fügt immer nur dein Diktat ein."},
         }},
        {"bolt",
         "Aktionen",
         {
             {nullptr, "Aktionstaste (rechte Strg): einen Befehl auf den Kontext anwenden – "
                       "markierter Text, sonst automatisch die fokussierte Stelle / Browserseite / "
                       "ein Bildschirmfoto."},
             {"fass das zusammen", "Kurze Zusammenfassung ins Notizfenster."},
             {"mach daraus eine E-Mail", "Entwirft aus dem Kontext eine E-Mail."},
             {"übersetze ins Englische", "Übersetzt den Kontext."},
             {"fass die Seite zusammen",
              "Liest im Browser die ganze Seite (Volltext) und fasst sie zusammen."},
             {"mach ein Bildschirmfoto und lies das",
              "Erzwingt Bildschirmfoto + Texterkennung (OCR)."},
             {nullptr, "Eigene Befehle mit festen Auslösern legst du unter Einstellungen → Eigene "
                       "Befehle an."},
         }},
        {"arrowshape.turn.up.left",
         "Antworten",
         {
             {nullptr, "Im Aktionsmodus auf die Nachricht antworten, die gerade auf dem Bildschirm "
                       "ist – vokami nimmt sie als Kontext und trifft den Ton."},
             {"antworte: sag zu, aber nicht vor Montag",
              "Schreibt eine passende Antwort mit dieser Absicht."},
             {"höflich absagen", "Höfliche Absage im Ton der Nachricht."},
         }},
        {"cross.case",
         "Profile",
         {
             {nullptr, "Einstellungen → Schreibstil → Profil: passt Vokabular, Stil und "
                       "Formatierung an dein Fachgebiet an."},
             {"Medizin", "Befundstruktur, Fachbegriffe und Abkürzungen bleiben erhalten."},
             {"Recht", "Förmlich, Paragraphen und Aktenzeichen exakt."},
             {"Entwickler", "Englische Fachbegriffe und Code-Bezeichner bleiben unangetastet."},
         }},
        {"text.badge.plus",
         "Textbausteine",
         {
             {nullptr, "Einstellungen → Textbausteine: Auslöser und festen Text hinterlegen. Sagst "
                       "du den Auslöser, wird der Text wörtlich eingefügt."},
             {"Begrüßung", "→ z. B. „Sehr geehrte Damen und Herren,“."},
             {nullptr, "Du kannst direkt weiterdiktieren – der Rest wird sauber angehängt."},
         }},
        {"slider.horizontal.3",
         "App-Ton (automatisch)",
         {
             {nullptr, "vokami erkennt die App, in der du schreibst, und passt den Ton an – ganz "
                       "ohne Umschalten."},
             {"Chat (Slack, Telegram …)", "Locker und kurz."},
             {"Mail (Thunderbird, Evolution …)", "Höflich und vollständig."},
             {"Terminal / Editor", "Knapp und technisch."},
             {nullptr, "Gilt nur mit dem Stil „Normal“ und ohne Profil. Abschaltbar unter "
                       "Einstellungen → Verhalten."},
         }},
        {"character.book.closed",
         "Vokabular & eigene Befehle",
         {
             {nullptr, "Einstellungen → Vokabular: Namen, Fachbegriffe, Firmen – vokami erkennt "
                       "und schreibt sie zuverlässiger."},
             {nullptr, "Einstellungen → Eigene Befehle: eigene Aktions-Auslöser mit festem Prompt "
                       "(z. B. „Tweet“, „Stichpunkte“)."},
         }},
        {"lightbulb",
         "Tipps",
         {
             {"Tray-Symbol", "Verlauf über sein Panel öffnen – alles, was du gesagt hast, und "
                             "jedes Ergebnis, mit Einfügen/Kopieren."},
             {nullptr, "Die HUD-Farbe verrät den Modus: Blau = Diktat, Rot = Aktion."},
             {nullptr,
              "In einem Vollbildspiel sind alle Tastenkürzel automatisch aus (Spielmodus)."},
             {nullptr, "Sagst du nichts, wird nichts eingefügt – kein Zufallstext bei Stille."},
         }},
    });
    // Returned by reference, so a call after the first costs a check and no conversion. A caller
    // that wants to change entries has to take a copy: QList shares its data until one side is
    // modified, so the copy is cheap and editing it leaves this list as it was. The brace lists
    // above are temporary and serve only the building call; what is returned here owns its strings
    // as QString and does not point back into them.
    return a;
}

} // namespace HandbuchDE
