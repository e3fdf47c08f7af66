/*
 * Checks the texts of the interface: table lookup with its fallbacks, the language of the running
 * program, the status panel's lines, key names, and counted units and number formats. Most tests
 * go through the process-wide language of Texte, setting it per row and reading the text that
 * results. Tests that loop over languages put the previous one back at the end. The lookup itself
 * is tested on small tables passed in, so those cases do not depend on the real translations.
 */
#include "VokamiCore/Texte/Lokalisierung.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/StatusPanelTexte.h"
#include "VokamiCore/Texte/Tastennamen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QTime>

#include <gtest/gtest.h>

TEST(Lokalisierung, FallbackAufEnglischDannAufDenSchluessel) {
    // "leer" has an empty text in both tables, which separates a key that is present but empty
    // from one that is missing.
    const Lokalisierung::Tabellen tabellen{
        {"en", {{"nur.en", "English"}, {"leer", ""}, {"beide", "both"}}},
        {"fr", {{"beide", "les deux"}, {"leer", ""}, {"nur.fr", "français"}}},
    };
    struct Fall {
        const char* schluessel;
        const char* sprache;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"beide", "fr", "les deux"}, {"nur.en", "fr", "English"}, // missing in French
        {"fehlt", "fr", "fehlt"},                                 // missing everywhere
        {"nur.fr", "", "nur.fr"},    // empty language: only English is tried
        {"beide", "", "both"},       //
        {"leer", "fr", ""},          // an empty translation stays empty
        {"nur.en", "pt", "English"}, // no table for the language
        {"nur.fr", "FR", "nur.fr"},  // codes are exact
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.schluessel) + " / " + f.sprache);
        // The lookup tries the given language, then English, then returns the key itself. "nur.en"
        // in French thus gives "English", while "nur.fr" with an empty language finds nothing in
        // English and comes back as the key.
        EXPECT_EQ(Lokalisierung::waehle(f.schluessel, f.sprache, tabellen), f.erwartet);
    }
}

TEST(Lokalisierung, EingebauteTabellenSindGeladen) {
    // The order is part of the check, because lists are compared element by element.
    EXPECT_EQ(Lokalisierung::sprachen(), (QStringList{"de", "en", "fr", "es", "ja", "zh"}));
    EXPECT_EQ(Lokalisierung::text("status.bereit", "de"), "Bereit");
    EXPECT_EQ(Lokalisierung::text("status.bereit", "ja"), "準備完了");
    // There is no "pt" table, so the built-in English text appears.
    EXPECT_EQ(Lokalisierung::text("status.bereit", "pt"), "Ready");
    EXPECT_EQ(Lokalisierung::text("gibt.es.nicht", "fr"), "gibt.es.nicht");
    EXPECT_EQ(Lokalisierung::schluessel("a.b"), "a.b");
}

TEST(Texte, SpracheDesLaufs) {
    auto s = Speicher::imSpeicher();
    s->setzeText("uiSprache", "ja");
    // A stored language decides the start.
    EXPECT_EQ(Texte::anfangsSprache(s), "ja");
    // Without a stored language the result may differ between machines, so the test only asks that
    // it is one with a table.
    const QString ohne = Texte::anfangsSprache(Speicher::imSpeicher());
    EXPECT_TRUE(Lokalisierung::sprachen().contains(ohne)) << ohne.toStdString();

    Texte::setzeSprache("fr");
    EXPECT_EQ(Texte::sprache(), "fr");
    EXPECT_EQ(Texte::text(QStringLiteral("status.bereit")), "Prêt");
    // An unknown code can be set without an error; the texts then come out in English.
    Texte::setzeSprache("xx");
    EXPECT_EQ(Texte::text(QStringLiteral("status.bereit")), "Ready");
}

// The language a test sets ends with it: the next test of the program (the previous one set
// "xx") starts with the stored one, whatever ran before.
TEST(Texte, JederTestBeginntMitDerGespeichertenSprache) {
    EXPECT_EQ(Texte::sprache(), Texte::anfangsSprache(Speicher::standard()));
}

TEST(StatusPanelTexte, StatusLabel) {
    // The label is a key for the text tables, not a finished text, so it does not depend on the
    // language.
    EXPECT_EQ(StatusPanelTexte::statusLabel(AppZustand::idle), "status.bereit");
    EXPECT_EQ(StatusPanelTexte::statusLabel(AppZustand::aufnehmend), "status.hoere");
    EXPECT_EQ(StatusPanelTexte::statusLabel(AppZustand::transkribierend), "status.denke");
    EXPECT_EQ(StatusPanelTexte::statusLabel(AppZustand::einfuegend), "status.fuege");
}

TEST(StatusPanelTexte, KuerzeNachGraphemen) {
    struct Fall {
        QString text;
        int max;
        QString erwartet;
    };
    // Exactly 30 characters (26 letters and 4 digits), which puts it right at the limit used
    // below: it fits unchanged, and one more character forces a cut.
    const QString dreissig = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const QString familie = QStringLiteral("👨‍👩‍👧"); // one grapheme, five code points
    // Outer whitespace goes first, then graphemes are counted, and the ellipsis comes on top of
    // the limit. In the first row 28 characters and two blanks make 30; the cut leaves those
    // blanks at the end, they are dropped, and "…" follows. A letter with a combining accent
    // counts as one, so cutting never separates the two.
    const Fall faelle[] = {
        {QStringLiteral("Heute schreibe ich dir etwas  Kurzes, ok"), 30,
         QStringLiteral("Heute schreibe ich dir etwas…")}, // blanks at the cut dropped
        {QStringLiteral("  ") + dreissig + QStringLiteral("\n"), 30, dreissig},
        {dreissig + QStringLiteral("x"), 30, dreissig + QStringLiteral("…")},
        {QStringLiteral(" \n\t \n"), 30, QString()},
        {familie + familie + familie, 2, familie + familie + QStringLiteral("…")},
        {familie + familie, 2, familie + familie},
        {QStringLiteral("e\u0301e\u0301e\u0301"), 2, QStringLiteral("e\u0301e\u0301…")},
        {QStringLiteral("ab\t cd"), 3, QStringLiteral("ab…")},
        {QStringLiteral("ab\ncd"), 3, QStringLiteral("ab\n…")}, // line breaks are kept
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(StatusPanelTexte::kuerze(f.text, f.max), f.erwartet);
    }
}

// The line about unsaved settings speaks the interface language throughout: the failed
// step and a read-only file are translated, the system's own message and text that is no
// known step stay as they are.
TEST(StatusPanelTexte, SpeicherfehlerInDerOberflaechensprache) {
    struct Fall {
        const char* sprache;
        const char* grund;
        const char* erwartet;
    };
    // The part before the colon is translated only if it is a known step as a whole, so
    // "schreibenX" stays as it is. "schreibgeschützt" stands alone without a system message. The
    // joining colon belongs to the translation, too: French sets a blank before it and Chinese
    // uses a full-width one.
    const Fall faelle[] = {
        {"en", "schreiben: No space left on device",
         "Settings not saved: write: No space left on device"},
        {"de", "schreiben: No space left on device",
         "Einstellungen nicht gespeichert: schreiben: No space left on device"},
        {"en", "schließen: Input/output error", "Settings not saved: close: Input/output error"},
        {"en", "Ordner sync: Input/output error",
         "Settings not saved: sync folder: Input/output error"},
        {"fr", "umbenennen: Permission denied",
         "Réglages non enregistrés : renommage: Permission denied"},
        {"es", "anlegen: Permission denied", "Ajustes no guardados: crear: Permission denied"},
        {"ja", "schreibgeschützt", "設定を保存できません: ファイルは読み取り専用です"},
        {"zh", "schreibgeschützt", "设置未保存：文件为只读"},
        {"en", "schreibgeschützt", "Settings not saved: the file is read-only"},
        {"en", "Platte voll", "Settings not saved: Platte voll"},
        {"en", "schreibenX: a", "Settings not saved: schreibenX: a"},
    };
    // Kept because the loop changes the language for the whole process. Only EXPECTs follow, so a
    // failed row does not skip the restore below.
    const QString vorher = Texte::sprache();
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + f.grund);
        Texte::setzeSprache(QString::fromLatin1(f.sprache));
        EXPECT_EQ(StatusPanelTexte::speicherfehler(QString::fromUtf8(f.grund)),
                  QString::fromUtf8(f.erwartet));
    }
    Texte::setzeSprache(vorher);
}

TEST(Tastennamen, NamenUndSymbole) {
    struct Fall {
        quint16 code;
        const char* name;
        const char* zeichen;
    };
    // Names and symbols come from separate tables with different gaps, each filled by "Taste" and
    // the code. Key 51 has a symbol but no name, key 113 a name but no symbol, and key 57 neither.
    const Fall faelle[] = {
        {59, "Linke Strg", "Taste 59"},
        {62, "Rechte Strg", "Taste 62"},
        {55, "Linke Super", "Taste 55"},
        {54, "Rechte Super", "Taste 54"},
        {57, "Taste 57", "Taste 57"},
        {49, "Leertaste", "␣"},
        {36, "Return", "↩"},
        {48, "Tab", "⇥"},
        {51, "Taste 51", "⌫"},
        {113, "F15", "Taste 113"},
        {122, "Taste 122", "F1"},
        {0, "Taste 0", "A"},
        {29, "Taste 29", "0"},
        {25, "Taste 25", "9"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.code);
        // The second argument makes no difference for these codes, so both values have to give the
        // same name.
        EXPECT_EQ(Tastennamen::name(f.code, true), f.name);
        EXPECT_EQ(Tastennamen::name(f.code, false), f.name);
        EXPECT_EQ(Tastennamen::zeichen(f.code), f.zeichen);
    }
}

TEST(Tastennamen, FlagsUndKombinationen) {
    using namespace Tastennamen;
    // Codes outside the Command, Shift and Option pairs yield flagControl, even 0, which is the A
    // key. The result therefore does not tell whether a code is a modifier key at all.
    const std::pair<quint16, quint64> flags[] = {
        {54, flagCommand}, {55, flagCommand}, {56, flagShift},   {60, flagShift},
        {58, flagOption},  {61, flagOption},  {59, flagControl}, {62, flagControl},
        {57, flagControl}, {63, flagControl}, {0, flagControl},
    };
    for (const auto& [code, flag] : flags) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Tastennamen::flag(code), flag);
    }
    // The symbols follow a fixed order, Control, Option, Shift, Command, whatever order the flags
    // are combined in.
    EXPECT_EQ(kombiName(0, flagCommand | flagShift | flagOption | flagControl), "⌃⌥⇧⌘A");
    EXPECT_EQ(kombiName(0, 0), "A");
    EXPECT_EQ(kombiName(37, flagCommand | flagShift), "⇧⌘L");
    EXPECT_EQ(kombiName(37, flagCommand | 0x10000 | 0x800000), "⌘L"); // other bits ignored
    EXPECT_EQ(kombiName(57, flagControl), "⌃Taste 57");
}

// What the interface shows: Linux key names in the interface language, combinations
// joined with "+", never the stored symbols.
TEST(Tastennamen, AnzeigeInDerOberflaechensprache) {
    using namespace Tastennamen;
    struct Fall {
        const char* sprache;
        qint64 code;
        quint64 modifier;
        bool modifierTaste;
        const char* erwartet;
    };
    // Modifiers appear in the order Ctrl, Alt, Shift, Super, whatever the language. A key without
    // a name falls back to its decimal code: 0x1000 + 164 is 4096 + 164, hence "Key 4260".
    const Fall faelle[] = {
        {"en", 59, 0, true, "Left Ctrl"},
        {"en", 62, 0, true, "Right Ctrl"},
        {"en", 54, 0, true, "Right Super"},
        {"en", 37, flagCommand | flagShift, false, "Shift+Super+L"},
        {"en", 0, flagControl | flagOption | flagShift | flagCommand, false,
         "Ctrl+Alt+Shift+Super+A"},
        {"en", 101, 0, false, "F9"},
        {"en", 105, 0, false, "F13"},
        {"en", 36, 0, false, "Enter"},
        {"en", 49, flagControl, false, "Ctrl+Space"},
        {"en", 43, flagOption, false, "Alt+,"},
        {"en", 126, 0, false, "↑"},
        {"en", 87, 0, false, "Keypad 5"},
        {"en", 0x1000 + 164, 0, false, "Key 4260"},
        {"de", 59, 0, true, "Linke Strg"},
        {"de", 56, 0, true, "Linke Umschalt"},
        {"de", 37, flagCommand | flagShift, false, "Umschalt+Super+L"},
        {"de", 117, 0, false, "Entf"},
        {"fr", 59, 0, true, "Ctrl gauche"},
        {"fr", 37, flagCommand | flagShift, false, "Maj+Super+L"},
        {"es", 62, 0, true, "Ctrl derecho"},
        {"ja", 59, 0, true, "左 Ctrl"},
        {"zh", 49, 0, false, "空格"},
    };
    // Remembered so that the language of the last row does not leak into code that runs
    // afterwards.
    const QString vorher = Texte::sprache();
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + f.erwartet);
        Texte::setzeSprache(QString::fromLatin1(f.sprache));
        EXPECT_EQ(anzeige(f.code, f.modifier, f.modifierTaste), QString::fromUtf8(f.erwartet));
    }
    Texte::setzeSprache(vorher);
}

// Counted units take the singular where the language has one; numbers and times follow
// the interface language, not the system locale.
TEST(Texte, AnzahlUndGebietsschema) {
    struct Fall {
        const char* sprache;
        qint64 n;
        const char* einheit;
        const char* tausend;
    };
    // Zero takes the singular in French but the plural in German, so a plain test for n == 1 would
    // not do for all languages. Japanese has one form. The French thousands separator is a narrow
    // no-break space, U+202F, not an ordinary blank.
    const Fall faelle[] = {
        {"en", 1, "dictation", "1,234"},   {"en", 2, "dictations", "1,234"},
        {"de", 1, "Diktat", "1.234"},      {"de", 0, "Diktate", "1.234"},
        {"fr", 0, "dictée", "1\u202f234"}, {"fr", 2, "dictées", "1\u202f234"},
        {"ja", 1, "回", "1,234"},
    };
    const QString vorher = Texte::sprache();
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + std::to_string(f.n));
        Texte::setzeSprache(QString::fromLatin1(f.sprache));
        EXPECT_EQ(Texte::anzahl(QStringLiteral("stats.diktate"), f.n),
                  QString::fromUtf8(f.einheit));
        EXPECT_EQ(Texte::gebietsschema().toString(1234), QString::fromUtf8(f.tausend));
    }
    Texte::setzeSprache(QStringLiteral("de"));
    // The short format drops the seconds, so 14:05:09 is shown as 14:05.
    EXPECT_EQ(Texte::gebietsschema().toString(QTime(14, 5, 9), QLocale::ShortFormat),
              QStringLiteral("14:05"));
    EXPECT_EQ(Texte::gebietsschema().toString(1.5, 'f', 1), QStringLiteral("1,5"));
    Texte::setzeSprache(vorher);
}
