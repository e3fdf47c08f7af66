/*
 * Checks the prompt texts that Einstellungen puts together, comparing them with golden files or
 * with strings built from the same public parts. Each test starts on an empty in-memory store,
 * writes settings through e and reads the finished prompt back; where the raw stored value
 * matters, it looks into s, the store below e. The base prompt comes first, then the separator,
 * then the additions, so a change in wording, order or white space fails here.
 */
#include "VokamiCore/Einstellungen/DiktatProfil.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Schreibstil.h"

#include "Hilfen/Fixture.h"

#include <gtest/gtest.h>

namespace {

struct Prompt : ::testing::Test {
    // Must stay above e: members are initialised in the order of their declaration, and e takes s.
    std::shared_ptr<Speicher> s = Speicher::imSpeicher();
    Einstellungen e{s};
};

QString golden(const char* name) {
    return QString::fromUtf8(liesFixture(QStringLiteral("prompts/%1.txt").arg(name)));
}

// Byte comparison: a difference in one invisible character must show.
void erwarteBytes(const QString& ist, const QString& soll) {
    EXPECT_EQ(ist.toUtf8().toStdString(), soll.toUtf8().toStdString());
}

} // namespace

TEST_F(Prompt, EingebauteTexteSindByteGenau) {
    erwarteBytes(Einstellungen::standardCleanup(), golden("standardCleanup"));
    erwarteBytes(Einstellungen::standardEdit(), golden("standardEdit"));
    // QString counts UTF-16 units, not bytes. The fixed sizes also catch a text that was changed
    // together with its golden file.
    EXPECT_EQ(Einstellungen::standardCleanup().size(), 1325);
    EXPECT_EQ(Einstellungen::standardEdit().size(), 417);
    // The separator is one character, written as three bytes in UTF-8.
    EXPECT_EQ(Einstellungen::cleanupZusatzTrenner().toUtf8(), QByteArray("\xE2\x90\x9E"));
    // Nothing is stored yet, so both getters fall back to the built-in texts.
    erwarteBytes(e.cleanupPrompt(), Einstellungen::standardCleanup());
    erwarteBytes(e.editPrompt(), Einstellungen::standardEdit());
}

TEST_F(Prompt, FrischeInstallationMitEingebautenBausteinen) {
    // Nothing is written first, so the snippets are the built-in list, not an empty one.
    erwarteBytes(e.effektiverCleanupPrompt(), golden("cleanup-frisch"));
}

TEST_F(Prompt, AlleZusaetzeInFesterReihenfolge) {
    e.setze(Einst::schreibstil, "Gehoben");
    e.setze(Einst::diktatProfil, "Medizin");
    // The untidy input is meant: blanks around the vocabulary and before a trigger, a line break
    // inside a snippet, and one snippet whose text is blank. The golden file fixes what becomes of
    // each.
    e.setze(Einst::vokabular, "  Orvane, DeepSeek \n");
    e.setze(Einst::textbausteine, {
                                      {QUuid::createUuid(), "a", "  zeichen", "Mit Gruß\nAnna"},
                                      {QUuid::createUuid(), "b", "leer", " \t "},
                                      {QUuid::createUuid(), "c", "adresse", "Weg 1"},
                                  });
    erwarteBytes(e.effektiverCleanupPrompt(), golden("cleanup-alles"));
}

TEST_F(Prompt, OhneZusaetzeNurDerBasisprompt) {
    // An empty list has to be stored; without it the built-in snippets would be added.
    e.setze(Einst::textbausteine, {});
    erwarteBytes(e.effektiverCleanupPrompt(), e.cleanupPrompt());
    EXPECT_FALSE(e.effektiverCleanupPrompt().contains(Einstellungen::cleanupZusatzTrenner()));

    // Snippets with a blank trigger or text count as none.
    e.setze(Einst::textbausteine, {{QUuid::createUuid(), "x", " ", "Text"},
                                   {QUuid::createUuid(), "y", "ausloeser", "\t"}});
    erwarteBytes(e.effektiverCleanupPrompt(), Einstellungen::standardCleanup());
}

TEST_F(Prompt, EinzelneZusaetze) {
    e.setze(Einst::textbausteine, {});
    // Additions follow the separator, and the first one starts on a new line, hence the "\n" in
    // the comparisons below.
    const QString basis = Einstellungen::standardCleanup() + Einstellungen::cleanupZusatzTrenner();
    const QString kurz = Schreibstil(Schreibstil::kurz).hinweis();

    // Two stored names, one hint: "Stichpunkte" is read as the same style as "Kurz & knapp".
    for (const char* stil : {"Kurz & knapp", "Stichpunkte"}) {
        SCOPED_TRACE(stil);
        e.setze(Einst::schreibstil, stil);
        erwarteBytes(e.effektiverCleanupPrompt(), basis + "\n" + kurz);
    }
    // An unknown style adds nothing, not even the separator.
    e.setze(Einst::schreibstil, "Unbekannt");
    erwarteBytes(e.effektiverCleanupPrompt(), Einstellungen::standardCleanup());
    e.setze(Einst::schreibstil, "Normal");

    // A profile brings its line and its vocabulary as the glossary, in this order.
    e.setze(Einst::diktatProfil, "Medizin");
    const QString prompt = e.effektiverCleanupPrompt();
    const DiktatProfil medizin = DiktatProfil::medizin;
    // Only the start is compared; the explanation after the glossary goes on beyond "Klingt ein
    // Wort".
    EXPECT_TRUE(prompt.startsWith(basis + "\n" + medizin.promptZusatz() +
                                  "\nGlossar: " + medizin.vokabular() + "\nKlingt ein Wort"));
    // Without this reset the profile's words would stand in the glossary next to "Orvane".
    e.setze(Einst::diktatProfil, "Keins");

    e.setze(Einst::vokabular, "Orvane");
    EXPECT_TRUE(e.effektiverCleanupPrompt().startsWith(basis + "\nGlossar: Orvane\n"));
}

TEST_F(Prompt, ServerfassungenUndAlterSchluessel) {
    e.setze(Einst::cleanupPromptServer, "  Neuer Prompt\n ");
    // The write trims, so the store already holds the short form.
    EXPECT_EQ(s->textObjekt("cleanupPromptServer"), "Neuer Prompt");
    EXPECT_EQ(e.cleanupPrompt(), "Neuer Prompt");
    e.setze(Einst::textbausteine, {});
    EXPECT_EQ(e.effektiverCleanupPrompt(), "Neuer Prompt");

    // Writing a blank text removes the key, which brings the built-in prompt back.
    e.setze(Einst::cleanupPromptServer, " \n\t ");
    EXPECT_FALSE(s->enthaelt("cleanupPromptServer"));
    EXPECT_EQ(e.cleanupPrompt(), Einstellungen::standardCleanup());

    // Stored from outside with blanks: read trimmed. A blank one counts as none.
    s->setzeText("editPromptServer", "\n Bearbeite. ");
    EXPECT_EQ(e.editPrompt(), "Bearbeite.");
    s->setzeText("editPromptServer", "   ");
    EXPECT_EQ(e.editPrompt(), Einstellungen::standardEdit());
    e.setze(Einst::editPromptServer, "Neu");
    EXPECT_EQ(e.editPrompt(), "Neu");
    e.setze(Einst::editPromptServer, "");
    EXPECT_FALSE(s->enthaelt("editPromptServer"));

    // The old key is dropped and its text is not taken over: the prompt is the built-in one
    // afterwards. The second call finds nothing to migrate and must change nothing.
    s->setzeText("cleanupPrompt", "alter Prompt");
    e.migriereCleanupPrompt();
    EXPECT_FALSE(s->enthaelt("cleanupPrompt"));
    e.migriereCleanupPrompt();
    EXPECT_EQ(e.cleanupPrompt(), Einstellungen::standardCleanup());
}
