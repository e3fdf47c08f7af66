/*
 * Checks the two kinds of entries a user can trigger by words, commands and text snippets: their
 * built-in lists, how a command's trigger matches an instruction, and their JSON form. A trigger
 * is one string of comma-separated parts, and matching one part is enough. The JSON cases settle
 * which fields may be missing and which make the whole entry unreadable.
 */
#include "VokamiCore/Einstellungen/Befehl.h"
#include "VokamiCore/Einstellungen/Textbaustein.h"

#include "Hilfen/JsonRundreise.h"

#include <gtest/gtest.h>

namespace {
// Varies nothing but the trigger, the one field the matching cases look at; the other values are
// fillers.
Befehl mitAusloeser(const char* ausloeser) {
    return Befehl{QUuid::createUuid(), "b", QString::fromUtf8(ausloeser), "p", false};
}
} // namespace

TEST(Befehl, StandardListe) {
    const auto& liste = Befehl::standard();
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste[0].name, "Tweet");
    EXPECT_EQ(liste[1].ausloeser, "stichpunkte, bullet, auflistung");
    EXPECT_EQ(liste[2].prompt,
              "Korrigiere Rechtschreibung und Grammatik. Ändere sonst nichts am Inhalt.");
    EXPECT_EQ(
        (QList<bool>{liste[0].direktEinfuegen, liste[1].direktEinfuegen, liste[2].direktEinfuegen}),
        (QList<bool>{false, false, true}));
    // Built once per run: the same ids on every use, all different.
    EXPECT_EQ(&Befehl::standard(), &liste);
    EXPECT_NE(liste[0].id, liste[1].id);
    EXPECT_FALSE(liste[0].id.isNull());
}

TEST(Befehl, PasstPerTeilwortOhneGrossKlein) {
    struct Fall {
        const char* ausloeser;
        const char* text;
        bool passt;
    };
    // Parts are trimmed and empty ones dropped; otherwise the trigger made of commas and spaces
    // would match any text. Case is ignored character by character: ß matches the capital ẞ, but
    // not the two letters SS.
    const Fall faelle[] = {
        {"tweet, twitter", "Mach daraus einen TWEET bitte", true},
        {"tweet, twitter", "schreib eine Mail", false},
        {"stichpunkte, bullet, auflistung", "eine Auflistung davon", true},
        {"  tweet\t,  twitter ", "poste auf twitter", true},
        {" , ,  ", "irgendwas , mit Kommas", false},
        {"", "", false},
        {"bul", "bullets", true}, // substring, not whole word
        {"Grüße", "viele GRÜSSE", false},
        {"Grüße", "viele GRÜẞE", true},
        {"ÄNDERN", "bitte ändern", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ausloeser + std::string(" | ") + f.text);
        EXPECT_EQ(mitAusloeser(f.ausloeser).passt(QString::fromUtf8(f.text)), f.passt);
    }
}

TEST(Befehl, ErsterPassenderInListenreihenfolge) {
    const auto& liste = Befehl::standard();
    const QString anweisung = "korrigiere das und mach Stichpunkte";
    // find_if stops at the first entry that matches, so the list order decides and not the order
    // of words. Stichpunkte wins although its word comes last in the instruction.
    const auto it = std::find_if(liste.begin(), liste.end(),
                                 [&](const Befehl& b) { return b.passt(anweisung); });
    ASSERT_NE(it, liste.end());
    EXPECT_EQ(it->name, "Stichpunkte");
}

TEST(Befehl, JsonForm) {
    const Befehl b{QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")),
                   "Name", "a, b", "Prompt „x“", true};
    const QJsonObject json = b.json();
    // The id was parsed from lower case but is written in upper case and without braces, unlike
    // QUuid's default text form.
    EXPECT_EQ(json.value("id").toString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    // QJsonObject returns its keys sorted, so this checks which fields exist, not the order they
    // were added in.
    EXPECT_EQ(json.keys(), (QStringList{"ausloeser", "direktEinfuegen", "id", "name", "prompt"}));
    EXPECT_EQ(jsonRundreise(b), b);

    const auto ohneFlag = ausJsonText<Befehl>(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","ausloeser":"a","prompt":"p"})");
    ASSERT_TRUE(ohneFlag);
    EXPECT_FALSE(ohneFlag->direktEinfuegen);
    // A missing flag is read as false and then written out explicitly.
    EXPECT_EQ(ohneFlag->json().value("direktEinfuegen"), QJsonValue(false));

    struct Fall {
        const char* json;
        bool gueltig;
    };
    // null counts as a missing flag and is accepted, but a flag of the wrong type rejects the
    // whole command. So do a missing prompt, a missing or malformed id and a name that is a
    // number.
    const Fall faelle[] = {
        {R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","ausloeser":"a","prompt":"p","direktEinfuegen":null})",
         true},
        {R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","ausloeser":"a","prompt":"p","direktEinfuegen":"ja"})",
         false},
        {R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","ausloeser":"a"})", false},
        {R"({"id":"kaputt","name":"n","ausloeser":"a","prompt":"p"})", false},
        {R"({"name":"n","ausloeser":"a","prompt":"p"})", false},
        {R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":1,"ausloeser":"a","prompt":"p"})",
         false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.json);
        EXPECT_EQ(ausJsonText<Befehl>(f.json).has_value(), f.gueltig);
    }
}

TEST(Textbaustein, StandardListeUndJsonForm) {
    const auto& liste = Textbaustein::standard();
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].name, "Grußformel");
    EXPECT_EQ(liste[0].ausloeser, "grußformel, anrede förmlich");
    EXPECT_EQ(liste[0].inhalt, "Sehr geehrte Damen und Herren,");
    EXPECT_EQ(liste[1].name, "Grußformel Ende");
    EXPECT_EQ(liste[1].ausloeser, "grußformel ende, mit freundlichen grüßen");
    EXPECT_EQ(liste[1].inhalt, "Mit freundlichen Grüßen");
    // Compares addresses: the list is built once, so its ids stay the same between calls.
    EXPECT_EQ(&Textbaustein::standard(), &liste);

    for (const auto& t : liste)
        EXPECT_EQ(jsonRundreise(t), t);
    EXPECT_EQ(liste[0].json().keys(), (QStringList{"ausloeser", "id", "inhalt", "name"}));
    // A missing inhalt rejects the snippet, while the next case accepts an empty one along with an
    // unknown extra key.
    EXPECT_FALSE(ausJsonText<Textbaustein>(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","ausloeser":"a"})"));
    EXPECT_TRUE(ausJsonText<Textbaustein>(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"n","ausloeser":"a","inhalt":"","x":[]})"));
}
