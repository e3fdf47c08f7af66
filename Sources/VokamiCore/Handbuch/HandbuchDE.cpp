/*
 * Holds the German text of the in-app manual as one constant table and hands it out by reference.
 * The table is a list of sections; a section carries an icon key, a heading and a list of entries,
 * and an entry pairs an optional label with a text. No input is read and nothing is computed: the
 * first call builds the table and later calls return the same object. The namespace a caller names
 * fixes the language, because the strings are plain literals that do not pass through Qt's
 * translation system. The English, Spanish and French tables repeat the section order, icon keys
 * and entry layout, so a structural edit belongs in all four.
 */
#include "VokamiCore/Handbuch/Handbuch.h"

namespace HandbuchDE {

// Gives read access to the German sections without copying them. The table lives inside the
// function and not at namespace scope, so it is built when first asked for and is complete even if
// the initialiser of another global calls in early. There is no parameter and no empty case: the
// result holds twelve sections on each call. A caller that writes auto instead of const auto& gets
// its own QList handle, which shares the data until that copy is changed, so editing the copy
// leaves the table here as it was.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Braces are matched by position: icon key, heading, entries, and inside an entry the label,
    // then the text. Key and heading are both strings, so swapping them still compiles and shows
    // up at run time at the earliest. std::nullopt marks an entry without a label, which is not
    // the same as an empty label: "Erste Schritte" opens with such an entry, while "Linke Strg" is
    // a label followed by its explanation. Adjacent literals are joined with no separator, so the
    // blank before a break must stay: "wo ein Cursor " plus "blinkt" gives "wo ein Cursor blinkt".
    static const QList<HandbuchAbschnitt> a{
        {QStringLiteral("sparkles"),
         QStringLiteral("Erste Schritte"),
         {
             {std::nullopt, QStringLiteral("vokami schreibt, was du sagst – überall, wo ein Cursor "
                                           "blinkt. Zwei Tasten, zwei Modi.")},
             {QStringLiteral("Linke Strg"),
              QStringLiteral("Diktat: sprechen → sauberer Text wird eingefügt.")},
             {QStringLiteral("Rechte Strg"),
              QStringLiteral("Aktion: einen Befehl auf markierten Text / die Seite anwenden.")},
             {QStringLiteral("Halten"),
              QStringLiteral(
                  "Taste gedrückt halten = Aufnahme, loslassen = fertig (Push-to-Talk).")},
             {QStringLiteral("Doppeltippen"),
              QStringLiteral("Freihändig: Aufnahme einrasten, ohne die Taste zu halten – erneut "
                             "tippen zum Beenden.")},
             {QStringLiteral("Esc"),
              QStringLiteral(
                  "Bricht jede Aufnahme/Verarbeitung sofort ab – es wird nichts eingefügt.")},
         }},
        {QStringLiteral("mic"),
         QStringLiteral("Diktat"),
         {
             {std::nullopt,
              QStringLiteral("Diktiertaste drücken, natürlich sprechen, loslassen. vokami räumt "
                             "auf: Füllwörter raus, Versprecher korrigiert, Satzzeichen gesetzt.")},
             {std::nullopt,
              QStringLiteral("Den Schreibstil (z. B. normal, kurz, gehoben, Business) wählst du "
                             "unter Einstellungen → Schreibstil.")},
             {std::nullopt, QStringLiteral("Korrigierst du dich beim Sprechen („nein, doch lieber "
                                           "Dienstag“), zählt nur die korrigierte Fassung.")},
             {std::nullopt, QStringLiteral("Zwischenablage-Modus (Einstellungen → Verhalten): Das "
                                           "Ergebnis bleibt zusätzlich in der Zwischenablage.")},
         }},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("Formatierung sprechen"),
         {
             {QStringLiteral("neuer Absatz"), QStringLiteral("Fügt einen Zeilenumbruch ein.")},
             {QStringLiteral("Aufzählung / Stichpunkte"),
              QStringLiteral("Macht aus dem Gesagten eine Liste mit Aufzählungszeichen.")},
             {QStringLiteral("Komma · Punkt · Doppelpunkt · Fragezeichen"),
              QStringLiteral("Setzt das jeweilige Satzzeichen, statt es auszuschreiben.")},
             {std::nullopt,
              QStringLiteral("Zählst du mehrere Dinge auf, erkennt vokami das als Liste und setzt "
                             "eine passende Überschrift darüber (z. B. „Einkaufsliste“).")},
         }},
        {QStringLiteral("globe"),
         QStringLiteral("Übersetzen im Diktat"),
         {
             {QStringLiteral("übersetze ins Spanische, …"),
              QStringLiteral("Nenne am Anfang eine Zielsprache → der Rest wird idiomatisch "
                             "übersetzt eingefügt.")},
             {QStringLiteral("auf Französisch: der Termin passt nicht"),
              QStringLiteral("Klappt mit jeder Sprache: „auf Französisch“, „ins Japanische“ …")},
             {std::nullopt,
              QStringLiteral(
                  "Ohne Sprachhinweis bleibt es ein normales Diktat – es wird nichts übersetzt.")},
         }},
        {QStringLiteral("pencil.and.outline"),
         QStringLiteral("Markierten Text ändern"),
         {
             {std::nullopt,
              QStringLiteral("Text markieren → Aktionstaste (rechte Strg) → Änderung sagen. vokami "
                             "überarbeitet die Markierung und ersetzt sie an Ort und Stelle.")},
             {QStringLiteral("mach das förmlicher"), QStringLiteral("Ton anheben.")},
             {QStringLiteral("mach das kürzer"),
              QStringLiteral("Verdichten, ohne Inhalt zu verlieren.")},
             {QStringLiteral("korrigiere die Grammatik"),
              QStringLiteral("Rechtschreibung/Grammatik glätten.")},
             {QStringLiteral("übersetze das ins Englische"),
              QStringLiteral("Die Markierung übersetzen.")},
             {std::nullopt,
              QStringLiteral(
                  "Die Diktiertaste bleibt davon unberührt – sie fügt immer nur dein Diktat ein.")},
         }},
        {QStringLiteral("bolt"),
         QStringLiteral("Aktionen"),
         {
             {std::nullopt,
              QStringLiteral("Aktionstaste (rechte Strg): einen Befehl auf den Kontext anwenden – "
                             "markierter Text, sonst automatisch die fokussierte Stelle / "
                             "Browserseite / ein Bildschirmfoto.")},
             {QStringLiteral("fass das zusammen"),
              QStringLiteral("Kurze Zusammenfassung ins Notizfenster.")},
             {QStringLiteral("mach daraus eine E-Mail"),
              QStringLiteral("Entwirft aus dem Kontext eine E-Mail.")},
             {QStringLiteral("übersetze ins Englische"), QStringLiteral("Übersetzt den Kontext.")},
             {QStringLiteral("fass die Seite zusammen"),
              QStringLiteral(
                  "Liest im Browser die ganze Seite (Volltext) und fasst sie zusammen.")},
             {QStringLiteral("mach ein Bildschirmfoto und lies das"),
              QStringLiteral("Erzwingt Bildschirmfoto + Texterkennung (OCR).")},
             {std::nullopt, QStringLiteral("Eigene Befehle mit festen Auslösern legst du unter "
                                           "Einstellungen → Eigene Befehle an.")},
         }},
        {QStringLiteral("arrowshape.turn.up.left"),
         QStringLiteral("Antworten"),
         {
             {std::nullopt,
              QStringLiteral("Im Aktionsmodus auf die Nachricht antworten, die gerade auf dem "
                             "Bildschirm ist – vokami nimmt sie als Kontext und trifft den Ton.")},
             {QStringLiteral("antworte: sag zu, aber nicht vor Montag"),
              QStringLiteral("Schreibt eine passende Antwort mit dieser Absicht.")},
             {QStringLiteral("höflich absagen"),
              QStringLiteral("Höfliche Absage im Ton der Nachricht.")},
         }},
        {QStringLiteral("cross.case"),
         QStringLiteral("Profile"),
         {
             {std::nullopt, QStringLiteral("Einstellungen → Schreibstil → Profil: passt Vokabular, "
                                           "Stil und Formatierung an dein Fachgebiet an.")},
             {QStringLiteral("Medizin"),
              QStringLiteral("Befundstruktur, Fachbegriffe und Abkürzungen bleiben erhalten.")},
             {QStringLiteral("Recht"),
              QStringLiteral("Förmlich, Paragraphen und Aktenzeichen exakt.")},
             {QStringLiteral("Entwickler"),
              QStringLiteral("Englische Fachbegriffe und Code-Bezeichner bleiben unangetastet.")},
         }},
        {QStringLiteral("text.badge.plus"),
         QStringLiteral("Textbausteine"),
         {
             {std::nullopt,
              QStringLiteral("Einstellungen → Textbausteine: Auslöser und festen Text hinterlegen. "
                             "Sagst du den Auslöser, wird der Text wörtlich eingefügt.")},
             {QStringLiteral("Begrüßung"),
              QStringLiteral("→ z. B. „Sehr geehrte Damen und Herren,“.")},
             {std::nullopt,
              QStringLiteral("Du kannst direkt weiterdiktieren – der Rest wird sauber angehängt.")},
         }},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("App-Ton (automatisch)"),
         {
             {std::nullopt, QStringLiteral("vokami erkennt die App, in der du schreibst, und passt "
                                           "den Ton an – ganz ohne Umschalten.")},
             {QStringLiteral("Chat (Slack, Telegram …)"), QStringLiteral("Locker und kurz.")},
             {QStringLiteral("Mail (Thunderbird, Evolution …)"),
              QStringLiteral("Höflich und vollständig.")},
             {QStringLiteral("Terminal / Editor"), QStringLiteral("Knapp und technisch.")},
             {std::nullopt, QStringLiteral("Gilt nur mit dem Stil „Normal“ und ohne Profil. "
                                           "Abschaltbar unter Einstellungen → Verhalten.")},
         }},
        {QStringLiteral("character.book.closed"),
         QStringLiteral("Vokabular & eigene Befehle"),
         {
             {std::nullopt, QStringLiteral("Einstellungen → Vokabular: Namen, Fachbegriffe, Firmen "
                                           "– vokami erkennt und schreibt sie zuverlässiger.")},
             {std::nullopt,
              QStringLiteral("Einstellungen → Eigene Befehle: eigene Aktions-Auslöser mit festem "
                             "Prompt (z. B. „Tweet“, „Stichpunkte“).")},
         }},
        {QStringLiteral("lightbulb"),
         QStringLiteral("Tipps"),
         {
             {QStringLiteral("Tray-Symbol"),
              QStringLiteral("Verlauf über sein Panel öffnen – alles, was du gesagt hast, und "
                             "jedes Ergebnis, mit Einfügen/Kopieren.")},
             {std::nullopt,
              QStringLiteral("Die HUD-Farbe verrät den Modus: Blau = Diktat, Rot = Aktion.")},
             {std::nullopt,
              QStringLiteral(
                  "In einem Vollbildspiel sind alle Tastenkürzel automatisch aus (Spielmodus).")},
             {std::nullopt,
              QStringLiteral(
                  "Sagst du nichts, wird nichts eingefügt – kein Zufallstext bei Stille.")},
         }},
    };
    // The reference outlives the call because a static local exists until the program shuts down;
    // an ordinary local list would be destroyed here and leave the caller with a dangling
    // reference. The list is const and has no other access path in this namespace, so references
    // to single sections and iterators into it keep their validity for the same time. Code that
    // runs during static destruction is the exception: it may find the table already gone,
    // depending on the order in which the statics were constructed.
    return a;
}

} // namespace HandbuchDE
