/*
 * Checks which plan the router makes from the spoken text, the mode and the selected text. Blank
 * or junk text is discarded first, in both modes. After that the action mode takes everything; in
 * dictation mode a usable selection leads to an edit, and otherwise the number of words decides
 * between direct insertion and cleanup. The table runs these cases through plane and relies on the
 * equality of plans, which has its own test.
 */
#include "VokamiCore/Verarbeitung/DiktatRouter.h"

#include "Hilfen/QtAusgabe.h"

#include <gtest/gtest.h>

// Found by GoogleTest through the plan's namespace.
void PrintTo(const DiktatPlan& p, std::ostream* os) {
    // The kind serves as index, so the names must stand in the order of its enumerators, and a
    // further kind needs a name here.
    static const char* namen[] = {"cleanup", "direkt", "edit", "aktion", "verwerfen"};
    *os << namen[static_cast<int>(p.art())] << "(\"" << p.text().toStdString() << "\", \""
        << p.markiert().toStdString() << "\")";
}

namespace {

// Repeats the whole string n times, so the result has n characters but possibly more code units.
QString zeichen(qsizetype n, const QString& eins = QStringLiteral("a")) {
    QString s;
    for (qsizetype i = 0; i < n; ++i)
        s += eins;
    return s;
}

struct RouterFall {
    const char* name;
    QString roh;
    ModusKern modus;
    QString markiert;
    DiktatPlan erwartet;
};

} // namespace

TEST(DiktatRouter, Tabelle) {
    const auto D = ModusKern::diktat;
    const auto A = ModusKern::aktion;
    // "é" as e + combining acute: two code units, one character.
    const QString kombiniert = QStringLiteral("e\u0301");
    // Up to two words go in directly, three or more go to cleanup. A selection counts after
    // trimming and by characters: 8000 plus three blanks at the edges still fits, as do 8000
    // combined characters in 16000 code units, while 8001 is treated like no selection. Words are
    // split at white space, including no-break spaces, so "Hallo-schöne-Welt gut" has two. The
    // spoken text is passed on with its edges untouched; the selection is passed on trimmed.
    const QList<RouterFall> faelle = {
        {"leer", "", D, "", DiktatPlan::verwerfen()},
        {"nur Blanks und Umbrüche", " \n\t \r\n", D, "Auswahl", DiktatPlan::verwerfen()},
        {"nur Blanks im Aktionsmodus", " \n ", A, "", DiktatPlan::verwerfen()},
        {"geschütztes Leerzeichen allein", "\u00a0\u2003", D, "", DiktatPlan::verwerfen()},
        {"Untertitel-Müll", "Untertitel der Amara.org-Community", D, "", DiktatPlan::verwerfen()},
        {"Müll auch im Aktionsmodus", "www.beispiel.de", A, "Auswahl", DiktatPlan::verwerfen()},
        {"Aktion mit einem Wort", "kürzer", A, "", DiktatPlan::aktion("kürzer")},
        {"Aktion mit Auswahl", " kürzer ", A, "Text", DiktatPlan::aktion(" kürzer ")},
        {"Auswahl, ein Wort", "kürzer", D, "Hallo", DiktatPlan::edit("kürzer", "Hallo")},
        {"Auswahl wird getrimmt", " mach das kürzer ", D, "\n  Hallo Welt \t",
         DiktatPlan::edit(" mach das kürzer ", "Hallo Welt")},
        {"Auswahl nur Leerraum", "Hallo Welt", D, " \n\u00a0", DiktatPlan::direkt("Hallo Welt")},
        {"Auswahl genau 8000", "x", D, zeichen(8000), DiktatPlan::edit("x", zeichen(8000))},
        {"Auswahl 8000 nach dem Trimmen", "x", D, "  " + zeichen(8000) + "\n",
         DiktatPlan::edit("x", zeichen(8000))},
        {"Auswahl 8000 Zeichen aus 16000 Einheiten", "x", D, zeichen(8000, kombiniert),
         DiktatPlan::edit("x", zeichen(8000, kombiniert))},
        {"Auswahl 8001: wie keine, kurz", "x", D, zeichen(8001), DiktatPlan::direkt("x")},
        {"Auswahl 8001: wie keine, lang", "eins zwei drei", D, zeichen(8001),
         DiktatPlan::cleanup("eins zwei drei")},
        {"zwei Wörter", "Hallo Welt", D, "", DiktatPlan::direkt("Hallo Welt")},
        {"Satzzeichen bleiben im Wort", "Hallo, Welt.", D, "", DiktatPlan::direkt("Hallo, Welt.")},
        {"drei Wörter", "Hallo schöne Welt", D, "", DiktatPlan::cleanup("Hallo schöne Welt")},
        {"Zeilenumbruch trennt", "Hallo\nschöne\nWelt", D, "",
         DiktatPlan::cleanup("Hallo\nschöne\nWelt")},
        {"Tab trennt", "Hallo\tschöne\tWelt", D, "", DiktatPlan::cleanup("Hallo\tschöne\tWelt")},
        {"geschütztes Leerzeichen trennt", "Hallo\u00a0schöne\u00a0Welt", D, "",
         DiktatPlan::cleanup("Hallo\u00a0schöne\u00a0Welt")},
        {"schmales und Geviert-Leerzeichen trennen", "Hallo\u202fschöne\u2003Welt", D, "",
         DiktatPlan::cleanup("Hallo\u202fschöne\u2003Welt")},
        {"mehrere Blanks zählen einmal", "Hallo    Welt", D, "",
         DiktatPlan::direkt("Hallo    Welt")},
        {"Rand zählt kein Wort, bleibt aber erhalten", "  Hallo Welt \n", D, "",
         DiktatPlan::direkt("  Hallo Welt \n")},
        {"Rand beim Cleanup erhalten", " eins zwei drei ", D, "",
         DiktatPlan::cleanup(" eins zwei drei ")},
        {"Bindestrich verbindet", "Hallo-schöne-Welt gut", D, "",
         DiktatPlan::direkt("Hallo-schöne-Welt gut")},
    };
    for (const RouterFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(DiktatRouter::plane(f.roh, f.modus, f.markiert), f.erwartet);
    }
}

// Kind, text and selection all take part in the comparison, even a single trailing blank. If one
// were ignored, the table above could pass with a wrong plan.
TEST(DiktatRouter, PlanGleichheit) {
    EXPECT_EQ(DiktatPlan::cleanup("a"), DiktatPlan::cleanup("a"));
    EXPECT_NE(DiktatPlan::cleanup("a"), DiktatPlan::direkt("a"));
    EXPECT_NE(DiktatPlan::cleanup("a"), DiktatPlan::cleanup("a "));
    EXPECT_NE(DiktatPlan::edit("a", "b"), DiktatPlan::edit("a", "c"));
    EXPECT_EQ(DiktatPlan::verwerfen(), DiktatPlan::verwerfen());
}
