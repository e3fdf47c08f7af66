/*
 * Builds the function descriptions the model reads for the built-in tools, and the Werkzeug
 * objects for calculating, answering and replacing the selection. Each spec function assembles its
 * schema with fn(), using param() for the arguments, keeps it in a static and returns a reference
 * to it. The tool objects copy such a schema beside the same name and add an action or leave it
 * empty. In a calculation the model's arguments run through rechneAus() to Rechner::werte() and
 * formatiere(), and the text comes back as a Werkzeugausgabe.
 */
#include "VokamiCore/Agent/Werkzeuge.h"

#include "VokamiCore/Agent/Rechner.h"

#include <QJsonArray>

namespace Werkzeuge {
namespace {

// Builds the schema of one argument. Without a description the key is left out instead of sent
// empty, so param("string") yields just {"type": "string"}.
QJsonObject param(const char* typ, const QString& beschreibung = {}) {
    QJsonObject p{{QStringLiteral("type"), QString::fromLatin1(typ)}};
    if (!beschreibung.isEmpty()) p.insert(QStringLiteral("description"), beschreibung);
    return p;
}

// An invalid expression comes back as ok, not fehler: a fehler would be wrapped in the instruction
// to carry on without the tool, while ok hands the model the text as it stands. For "950+720+1180"
// werte() gives 2850.0 and formatiere() "2850".
Werkzeugausgabe rechneAus(const QJsonObject& argumente) {
    const QJsonValue ausdruck = argumente.value(QStringLiteral("ausdruck"));
    // A missing key yields an undefined value, and a JSON number is not a string; both end in the
    // same answer as a malformed expression.
    if (ausdruck.isString())
        if (const auto wert = Rechner::werte(ausdruck.toString()))
            return Werkzeugausgabe::ok(Rechner::formatiere(*wert));
    return Werkzeugausgabe::ok(QStringLiteral("Fehler: ungültiger Ausdruck"));
}

} // namespace

// Nests the argument schema in the function object and that in the tool object. A tool without
// arguments passes two empty lists: it keeps an empty "properties" object and gets none of the
// strict settings.
QJsonObject fn(const QString& name, const QString& beschreibung, const QJsonObject& eigenschaften,
               const QStringList& pflicht) {
    QJsonObject parameter{{QStringLiteral("type"), QStringLiteral("object")},
                          {QStringLiteral("properties"), eigenschaften}};
    QJsonObject funktion{{QStringLiteral("name"), name},
                         {QStringLiteral("description"), beschreibung}};
    // Strict function schemas demand that every property is required and no others are allowed, so
    // these three settings go together. Callers must name every key of eigenschaften in pflicht;
    // an argument that is optional in meaning is listed too, and its description says so.
    if (!pflicht.isEmpty()) {
        parameter.insert(QStringLiteral("required"), QJsonArray::fromStringList(pflicht));
        parameter.insert(QStringLiteral("additionalProperties"), false);
        funktion.insert(QStringLiteral("strict"), true);
    }
    // Has to follow the block above: insert() stores a copy, so later changes to parameter would
    // not reach funktion.
    funktion.insert(QStringLiteral("parameters"), parameter);
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("function")},
                       {QStringLiteral("function"), funktion}};
}

// Each tool description is a function-local static: built once, also under concurrent first
// reads, then read-only.
const QJsonObject& rechneSpec() {
    // The key "ausdruck" is the one rechneAus() reads. The text bans thousands points because the
    // parser takes a point as the decimal separator: 1.180 would count as 1.18.
    static const QJsonObject schema = fn(
        QStringLiteral("rechne"),
        QStringLiteral("Wertet einen arithmetischen Ausdruck EXAKT aus. IMMER für Berechnungen "
                       "nutzen, nie selbst rechnen."),
        QJsonObject{{QStringLiteral("ausdruck"),
                     param("string", QStringLiteral(
                                         "Ausdruck mit + - * / und Klammern, z.B. 950+720+1180. "
                                         "Zahlen ohne Tausenderpunkte, '.' als Dezimaltrenner."))}},
        QStringList{QStringLiteral("ausdruck")});
    return schema;
}

// Takes a question because the tool answers about the window's content instead of returning the
// picture. The text reserves it for requests without marked text.
const QJsonObject& bildschirmSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("bildschirm_lesen"),
           QStringLiteral("Macht einen Screenshot des aktiven Fensters und beantwortet eine Frage "
                          "zu dessen Inhalt. Nutze dies bei Bezug auf das Sichtbare ('was sehe ich "
                          "hier', 'was steht da'), wenn KEIN Text markiert ist."),
           QJsonObject{
               {QStringLiteral("frage"),
                param("string",
                      QStringLiteral(
                          "Konkrete Frage an den Bildschirminhalt, in der Sprache des Nutzers."))}},
           QStringList{QStringLiteral("frage")});
    return schema;
}

// Asks for the full URL with its scheme; the example in the text shows the model how to complete a
// bare domain.
const QJsonObject& webOeffnenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("web_oeffnen"),
           QStringLiteral("Öffnet eine Webseite/URL im Standardbrowser (wie in die Adressleiste "
                          "tippen). Für 'öffne YouTube', 'geh auf wikipedia.org'. Bei bekannten "
                          "Seiten die volle URL bilden (youtube.com → https://youtube.com)."),
           QJsonObject{{QStringLiteral("url"),
                        param("string", QStringLiteral("Vollständige URL inkl. https://"))}},
           QStringList{QStringLiteral("url")});
    return schema;
}

const QJsonObject& sucheSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("web_suche"),
        QStringLiteral("Sucht im Web nach AKTUELLEN Informationen (Fakten, Preise, News, Dinge "
                       "nach deinem Wissensstand). Nutze dies, wenn die Antwort aktuelles oder "
                       "nachschlagbares Wissen braucht, das du nicht sicher selbst hast — statt zu "
                       "raten oder zu sagen, du wüsstest es nicht."),
        QJsonObject{{QStringLiteral("query"),
                     param("string", QStringLiteral("Die Suchanfrage in natürlicher Sprache."))}},
        QStringList{QStringLiteral("query")});
    return schema;
}

// No arguments: the page is whichever one the browser has open. The empty pflicht makes fn() leave
// out the strict settings.
const QJsonObject& seiteSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("seite_lesen"),
           QStringLiteral("Liest den Volltext der aktuell im Browser geöffneten Seite. Nutze dies "
                          "bei Bezug auf 'die Seite', 'den Artikel', 'die Website'."),
           QJsonObject{}, QStringList{});
    return schema;
}

// Used by ersetzeAuswahl(), which has no action, so the "text" argument is itself the result of
// the run. Comments or quotation marks would become part of the replacement, hence the ban on
// them.
const QJsonObject& ersetzeSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("ersetze_auswahl"),
           QStringLiteral("Ersetzt den TEXT (die Markierung, ohne Markierung den ganzen Inhalt "
                          "des Felds) durch deine überarbeitete Fassung. Nutze dies (statt "
                          "antworte) als letzten Schritt, wenn die Anweisung diesen Text selbst "
                          "verändern soll — korrigieren, umformulieren, übersetzen, kürzen, "
                          "förmlicher machen. Gib NUR den neuen Text."),
           QJsonObject{
               {QStringLiteral("text"),
                param("string", QStringLiteral("Der vollständige Ersatztext für den TEXT — kein "
                                               "Kommentar, keine Anführungszeichen."))}},
           QStringList{QStringLiteral("text")});
    return schema;
}

// "ordner" is optional in meaning but still listed as required, as the strict form wants; an empty
// string stands for the home folder. The limit of 30 hits is only wording here and has to match
// what the search delivers.
const QJsonObject& dateiSuchenSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("datei_suchen"),
        QStringLiteral(
            "Durchsucht das Dateisystem direkt (Dateiname, Teiltreffer). Liefert bis zu 30 volle "
            "Pfade. Read-only. Nennt der Nutzer einen Ort ('auf dem Schreibtisch', 'in "
            "Dokumenten', 'in Downloads'), gib ihn in 'ordner' an, damit NUR dort gesucht wird."),
        QJsonObject{
            {QStringLiteral("name"),
             param("string", QStringLiteral(
                                 "Dateiname oder Teil davon, z.B. 'Exposé' oder 'rechnung.pdf'."))},
            {QStringLiteral("ordner"),
             param("string", QStringLiteral(
                                 "Optional: 'desktop', 'documents', 'downloads', 'festplatte' "
                                 "(ganze Platte) — oder ein absoluter Ordnerpfad. Leer = Home."))}},
        QStringList{QStringLiteral("name"), QStringLiteral("ordner")});
    return schema;
}

// The schema type is a plain string, so the path rules (absolute, inside the home folder, "~"
// allowed) reach the model through the wording alone.
const QJsonObject& ordnerListenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("ordner_listen"),
           QStringLiteral(
               "Listet den INHALT eines Ordners im Home-Verzeichnis (Dateien + Unterordner). Nutze "
               "dies für 'was ist in Ordner X', 'welche Ordner gibt es in Y'. Read-only."),
           QJsonObject{
               {QStringLiteral("pfad"),
                param("string",
                      QStringLiteral("Absoluter Ordnerpfad, z.B. /home/name/Documents/Projects. "
                                     "'~' für Home ist erlaubt."))}},
           QStringList{QStringLiteral("pfad")});
    return schema;
}

// The name says finder, the text says file manager: the name is just the identifier the model
// sends back, while the text explains the effect.
const QJsonObject& finderOeffnenSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("im_finder_oeffnen"),
        QStringLiteral("Öffnet einen Ordner oder eine Datei im Dateimanager bzw. der Standard-App "
                       "(wie Doppelklick). Nutze dies für 'öffne den Ordner X', 'zeig mir das im "
                       "Dateimanager', 'mach die Datei auf'."),
        QJsonObject{
            {QStringLiteral("pfad"),
             param("string", QStringLiteral("Absoluter Pfad zum Ordner/zur Datei; '~' erlaubt."))}},
        QStringList{QStringLiteral("pfad")});
    return schema;
}

// Refers the model to paths from datei_suchen, so a file is searched for first and then read. The
// limit of about 8000 characters is wording that must change together with the reading action.
const QJsonObject& dateiLesenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("datei_lesen"),
           QStringLiteral("Liest eine Datei aus dem Home-Verzeichnis — read-only, bis ~8000 "
                          "Zeichen. Unterstützt Textdateien (txt/md/csv/json/code) UND PDFs "
                          "(Verträge, Rechnungen). Bilder/Scans ohne Textlayer nicht."),
           QJsonObject{{QStringLiteral("pfad"),
                        param("string", QStringLiteral("Absoluter Pfad aus datei_suchen."))}},
           QStringList{QStringLiteral("pfad")});
    return schema;
}

// "inhalt" is the complete file, not an addition: as an existing file is overwritten, even a small
// edit needs the whole text sent again.
const QJsonObject& dateiSchreibenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("datei_schreiben"),
           QStringLiteral("Schreibt eine TEXT-Datei ins Home-Verzeichnis (erstellt neu oder "
                          "überschreibt). Nur für Textinhalte (txt/md/csv/code). Der Pfad muss im "
                          "Home liegen; '~' erlaubt. Schreibende Aktion — wird bestätigt."),
           QJsonObject{{QStringLiteral("pfad"),
                        param("string", QStringLiteral("Zielpfad, z.B. ~/Desktop/notiz.txt"))},
                       {QStringLiteral("inhalt"),
                        param("string", QStringLiteral("Der vollständige Dateiinhalt."))}},
           QStringList{QStringLiteral("pfad"), QStringLiteral("inhalt")});
    return schema;
}

// With "integer" the count arrives as a JSON number, not as text. The range 1-30 stands in the
// description; the schema itself sets no minimum or maximum.
const QJsonObject& termineSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("termine_abfragen"),
        QStringLiteral("Liest die Kalender-Termine der nächsten Tage (lokal, Evolution-Kalender)."),
        QJsonObject{{QStringLiteral("tage"),
                     param("integer", QStringLiteral("Wie viele Tage voraus (1-30)."))}},
        QStringList{QStringLiteral("tage")});
    return schema;
}

// The strict form does not let the model omit the duration, so the text names 60 as the value to
// send when the user gives none. The example start has no offset and therefore means local time.
const QJsonObject& terminAnlegenSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("termin_anlegen"),
        QStringLiteral(
            "Legt einen Kalender-Termin an. Nutze ISO-8601 für den Start (z.B. 2026-07-04T14:00)."),
        QJsonObject{{QStringLiteral("titel"), param("string")},
                    {QStringLiteral("start"),
                     param("string", QStringLiteral("ISO-8601 Startzeit, lokale Zeit."))},
                    {QStringLiteral("dauer_minuten"),
                     param("integer", QStringLiteral("Dauer in Minuten, Standard 60."))}},
        QStringList{QStringLiteral("titel"), QStringLiteral("start"),
                    QStringLiteral("dauer_minuten")});
    return schema;
}

// An empty "faellig" means a reminder without a due date; the key itself must still be sent, since
// fn() makes it required.
const QJsonObject& erinnerungSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("erinnerung_anlegen"),
        QStringLiteral("Legt eine Erinnerung als Aufgabe im Evolution-Kalender an (lokal)."),
        QJsonObject{
            {QStringLiteral("titel"), param("string")},
            {QStringLiteral("faellig"),
             param("string", QStringLiteral("Optional ISO-8601 Fälligkeit; leer = ohne Termin."))}},
        QStringList{QStringLiteral("titel"), QStringLiteral("faellig")});
    return schema;
}

// Supplies the exact names that shortcut_ausfuehren expects, so the model needs this one first.
const QJsonObject& shortcutsListeSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("shortcuts_liste"),
           QStringLiteral("Listet die Namen aller Kurzbefehle (eigene Skripte) des Nutzers."),
           QJsonObject{}, QStringList{});
    return schema;
}

// The name must come unchanged from shortcuts_liste. "eingabe" is required by the strict form, so
// a shortcut without input gets an empty string.
const QJsonObject& shortcutSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("shortcut_ausfuehren"),
        QStringLiteral(
            "Führt einen Kurzbefehl (eigenes Skript) des Nutzers aus (exakter Name aus "
            "shortcuts_liste). Damit lassen sich vom Nutzer definierte Desktop-Aktionen auslösen."),
        QJsonObject{
            {QStringLiteral("name"), param("string", QStringLiteral("Exakter Shortcut-Name."))},
            {QStringLiteral("eingabe"),
             param("string",
                   QStringLiteral("Optionaler Text als Eingabe für den Shortcut, sonst leer."))}},
        QStringList{QStringLiteral("name"), QStringLiteral("eingabe")});
    return schema;
}

// The key "applescript" carries arguments in the style of gdbus call, not AppleScript; its
// description defines the content. "zweck" supplies readable words for the confirmation question,
// which the raw call would not offer the user.
const QJsonObject& skriptSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("skript_ausfuehren"),
        QStringLiteral("Ruft eine D-Bus-Methode einer Desktop-App auf (Sitzungsbus, Argumente wie "
                       "bei 'gdbus call') — universeller Weg, skriptbare Apps zu steuern "
                       "(Medienplayer, Dateimanager, Benachrichtigungen, Editoren). Nutze "
                       "app_woerterbuch vorher für die genauen Namen. Schreibende Aktion, wird "
                       "bestätigt."),
        QJsonObject{
            {QStringLiteral("applescript"),
             param(
                 "string",
                 QStringLiteral("Die Aufruf-Argumente: --dest NAME --object-path PFAD --method "
                                "SCHNITTSTELLE.METHODE, danach die Werte in GVariant-Schreibweise, "
                                "z.B. --dest org.mpris.MediaPlayer2.vlc --object-path "
                                "/org/mpris/MediaPlayer2 --method "
                                "org.mpris.MediaPlayer2.Player.PlayPause"))},
            {QStringLiteral("zweck"),
             param("string", QStringLiteral("Kurze Beschreibung, was passiert (für die Nachfrage), "
                                            "z.B. 'die Musik pausieren'."))}},
        QStringList{QStringLiteral("applescript"), QStringLiteral("zweck")});
    return schema;
}

const QJsonObject& appOeffnenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("app_oeffnen"), QStringLiteral("Öffnet oder aktiviert eine App."),
           QJsonObject{
               {QStringLiteral("name"), param("string", QStringLiteral("App-Name, z.B. 'Mail'."))}},
           QStringList{QStringLiteral("name")});
    return schema;
}

// The argument goes without a description, so param() sends only its type. The confirmation is
// mentioned in the text; the schema has no field for it.
const QJsonObject& appBeendenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("app_beenden"), QStringLiteral("Beendet eine App. Wird bestätigt."),
           QJsonObject{{QStringLiteral("name"), param("string")}},
           QStringList{QStringLiteral("name")});
    return schema;
}

const QJsonObject& zwLesenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("zwischenablage_lesen"),
           QStringLiteral("Liest den aktuellen Textinhalt der Zwischenablage."), QJsonObject{},
           QStringList{});
    return schema;
}

// Unlike zwischenablage_lesen this tool has an argument and so gets the strict form.
const QJsonObject& zwSchreibenSpec() {
    static const QJsonObject schema = fn(QStringLiteral("zwischenablage_schreiben"),
                                         QStringLiteral("Legt Text in die Zwischenablage."),
                                         QJsonObject{{QStringLiteral("text"), param("string")}},
                                         QStringList{QStringLiteral("text")});
    return schema;
}

// First step of a pair: the names it reports are what ui_klicken takes as "element". The text
// spells out the order so that the model does not guess labels.
const QJsonObject& uiLesenSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("ui_lesen"),
        QStringLiteral(
            "Liest die bedienbaren Elemente (Buttons, Felder, Menüpunkte) des aktiven Fensters per "
            "Bedienungshilfen. Nutze dies VOR ui_klicken, um die genauen Namen zu erfahren."),
        QJsonObject{}, QStringList{});
    return schema;
}

// The target is chosen by its label, not by coordinates, and so relies on a preceding ui_lesen.
const QJsonObject& uiKlickenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("ui_klicken"),
           QStringLiteral("Klickt ein Element im aktiven Fenster (Button/Menüpunkt/Checkbox) "
                          "anhand seines Namens aus ui_lesen. Wird bestätigt."),
           QJsonObject{{QStringLiteral("element"),
                        param("string", QStringLiteral("Name/Beschriftung des Elements."))}},
           QStringList{QStringLiteral("element")});
    return schema;
}

// Has no target argument: the text goes to the cursor of the foreground app, so the right field
// must have the focus beforehand.
const QJsonObject& uiTippenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("ui_tippen"),
           QStringLiteral(
               "Tippt Text an der aktuellen Eingabemarke der Vordergrund-App. Wird bestätigt."),
           QJsonObject{{QStringLiteral("text"), param("string")}},
           QStringList{QStringLiteral("text")});
    return schema;
}

// Belongs before skript_ausfuehren: the methods and objects listed here are what --method and
// --object-path name there.
const QJsonObject& appWoerterbuchSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("app_woerterbuch"),
           QStringLiteral(
               "Liefert die D-Bus-Schnittstellen einer App: welche Methoden und Objekte sie per "
               "Skript anbietet. Nutze dies VOR skript_ausfuehren, um korrekte Aufrufe zu "
               "schreiben statt zu raten — z.B. bei 'automatisiere X in App Y'."),
           QJsonObject{
               {QStringLiteral("app"),
                param("string", QStringLiteral("App-Name, z.B. 'Firefox' oder 'Rhythmbox'."))}},
           QStringList{QStringLiteral("app")});
    return schema;
}

// The text holds the model back twice: use only when explicitly necessary, and a confirmation
// every time.
const QJsonObject& shellSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("shell_ausfuehren"),
           QStringLiteral("Führt einen Shell-Befehl (Login-Shell des Nutzers, meist bash) aus und "
                          "gibt die Ausgabe zurück. "
                          "VOLLMACHT — nur wenn ausdrücklich nötig. Wird immer bestätigt."),
           QJsonObject{
               {QStringLiteral("befehl"), param("string", QStringLiteral("Der Shell-Befehl."))}},
           QStringList{QStringLiteral("befehl")});
    return schema;
}

// "ziel" may be a folder or a complete new path, so one call can move and rename; a rename in
// place has its own tool, datei_umbenennen.
const QJsonObject& dateiVerschiebenSpec() {
    static const QJsonObject schema = fn(
        QStringLiteral("datei_verschieben"),
        QStringLiteral("Verschiebt eine Datei/einen Ordner an ein neues Ziel. Wird bestätigt."),
        QJsonObject{{QStringLiteral("quelle"), param("string")},
                    {QStringLiteral("ziel"),
                     param("string", QStringLiteral("Zielpfad (Ordner oder voller neuer Pfad)."))}},
        QStringList{QStringLiteral("quelle"), QStringLiteral("ziel")});
    return schema;
}

// "pfad" names the existing item, "neuer_name" only its new last part: ~/a.txt with b.txt is meant
// to give ~/b.txt.
const QJsonObject& dateiUmbenennenSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("datei_umbenennen"),
           QStringLiteral("Benennt eine Datei/einen Ordner um. Wird bestätigt."),
           QJsonObject{{QStringLiteral("pfad"), param("string")},
                       {QStringLiteral("neuer_name"),
                        param("string", QStringLiteral("Nur der neue Dateiname, kein Pfad."))}},
           QStringList{QStringLiteral("pfad"), QStringLiteral("neuer_name")});
    return schema;
}

// Says that the item goes to the trash and can be brought back, so the model does not present it
// as a final deletion.
const QJsonObject& dateiPapierkorbSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("datei_papierkorb"),
           QStringLiteral("Bewegt eine Datei/einen Ordner in den Papierkorb (reversibel — nie "
                          "unwiderruflich gelöscht). Wird bestätigt."),
           QJsonObject{{QStringLiteral("pfad"), param("string")}},
           QStringList{QStringLiteral("pfad")});
    return schema;
}

// Used by antworte(): the "text" argument ends the run as the answer to show, hence no preamble
// and no quotation marks. When the marked text itself is to change, ersetze_auswahl takes its
// place as the last step.
const QJsonObject& antworteSpec() {
    static const QJsonObject schema =
        fn(QStringLiteral("antworte"),
           QStringLiteral("Gibt das Endergebnis aus — IMMER als letzten Schritt genau einmal. Nur "
                          "das Ergebnis selbst."),
           QJsonObject{{QStringLiteral("text"),
                        param("string",
                              QStringLiteral("Nur das Ergebnis, kein Vorwort, keine "
                                             "Anführungszeichen. In der Sprache der Anweisung."))}},
           QStringList{QStringLiteral("text")});
    return schema;
}

// The outer lambda is no coroutine: it computes the result at once and hands it to the inner one,
// whose by-value parameter lives in the coroutine frame. Neither captures anything, so the task
// does not depend on the closures staying alive.
Werkzeug rechne() {
    return {QStringLiteral("rechne"), rechneSpec(),
            [](QJsonObject argumente) -> QCoro::Task<Werkzeugausgabe> {
                return [](Werkzeugausgabe a) -> QCoro::Task<Werkzeugausgabe> {
                    co_return a;
                }(rechneAus(argumente));
            }};
}

// The empty Aktion makes istTerminal() true; there is nothing to call, and testing for that comes
// before running ausfuehren.
Werkzeug antworte() {
    return {QStringLiteral("antworte"), antworteSpec(), {}};
}

// Terminal like antworte(), but under its own name, which tells a replacement from an answer to
// show.
Werkzeug ersetzeAuswahl() {
    return {QStringLiteral("ersetze_auswahl"), ersetzeSpec(), {}};
}

} // namespace Werkzeuge
