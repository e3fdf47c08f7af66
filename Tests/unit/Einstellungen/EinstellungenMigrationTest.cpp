/*
 * Tests how old stored settings are carried over to their present form. The migrations run when a
 * setting is read, then set a flag in the store so that they do not run again. Tests therefore
 * write the old keys first, trigger the migration with a read through Einstellungen, and look at
 * the raw store for the result.
 */
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <gtest/gtest.h>

namespace {
// e is built before a test writes its old keys, so a migration done in the constructor would miss
// them; it has to happen on reading. Both members use the same store.
struct Migration : ::testing::Test {
    std::shared_ptr<Speicher> s = Speicher::imSpeicher();
    Einstellungen e{s};
};
} // namespace

TEST_F(Migration, AlterProviderFuelltBeideLeerenSlots) {
    s->setzeText("byokProviderID", "groq");
    // Reading one slot fills both; the next line finds the dictation slot filled without having
    // been read.
    EXPECT_EQ(e.lies(Einst::byokAgentProvider), "groq");
    EXPECT_EQ(s->textObjekt("byokDiktatProvider"), "groq");
    EXPECT_EQ(s->boolObjekt("byokSlotMigrationErledigt"), true);
    EXPECT_EQ(s->textObjekt("byokProviderID"), "groq");
    EXPECT_FALSE(s->enthaelt("byokAgentModell"));
    // Once only: clearing a slot does not bring the legacy id back.
    e.setze(Einst::byokAgentProvider, "");
    EXPECT_EQ(e.lies(Einst::byokAgentProvider), "");
}

TEST_F(Migration, GesetzterSlotVerhindertKopieAberSetztFlag) {
    s->setzeText("byokProviderID", "groq");
    s->setzeText("byokDiktatProvider", "openai");
    // One filled slot is enough to stop the copy, so the empty agent slot stays empty instead of
    // receiving groq.
    EXPECT_EQ(e.lies(Einst::byokAgentProvider), "");
    EXPECT_EQ(s->boolObjekt("byokSlotMigrationErledigt"), true);
    e.setze(Einst::byokDiktatProvider, "");
    EXPECT_EQ(e.lies(Einst::byokDiktatProvider), "");
    EXPECT_EQ(e.lies(Einst::byokAgentProvider), "");
}

TEST_F(Migration, OhneAltenProviderNurDasFlag) {
    EXPECT_EQ(e.lies(Einst::byokDiktatProvider), "");
    // The flag is the store's single key: reading writes no defaults and creates no empty slots.
    EXPECT_EQ(s->schluessel(), QStringList{"byokSlotMigrationErledigt"});
    // Set afterwards, the legacy key is never copied.
    s->setzeText("byokProviderID", "groq");
    EXPECT_EQ(e.lies(Einst::byokDiktatProvider), "");
}

TEST_F(Migration, ErledigtesFlagStopptSofort) {
    s->setzeBool("byokSlotMigrationErledigt", true);
    s->setzeText("byokProviderID", "groq");
    EXPECT_EQ(e.lies(Einst::byokAgentProvider), "");
}

TEST_F(Migration, BooleanSchalterWerdenStufen) {
    // Keys have the form provider:model. true becomes normal and false becomes aus; a pair without
    // an entry, such as Q:M, also reads as aus.
    s->setze("byokThinking", QVariantMap{{"P:M", true}, {"P:N", false}});
    EXPECT_EQ(e.byokThinkingStufe("P", "M"), "normal");
    EXPECT_EQ(e.byokThinkingStufe("P", "N"), "aus");
    EXPECT_EQ(e.byokThinkingStufe("Q", "M"), "aus");
    EXPECT_EQ(s->textMap("byokThinkingStufe"),
              (QMap<QString, QString>{{"P:M", "normal"}, {"P:N", "aus"}}));
    EXPECT_EQ(s->boolObjekt("byokThinkingStufeMigriert"), true);
    EXPECT_TRUE(s->enthaelt("byokThinking"));
}

TEST_F(Migration, AlteSchalterErsetzenVorhandeneStufen) {
    s->setzeTextMap("byokThinkingStufe", {{"X:Y", "hoch"}});
    s->setze("byokThinking", QVariantMap{{"P:M", true}});
    // The converted map replaces the existing one instead of being merged into it, so hoch for X:Y
    // is gone.
    EXPECT_EQ(e.byokThinkingStufe("X", "Y"), "aus");
    EXPECT_EQ(e.byokThinkingStufe("P", "M"), "normal");
}

TEST_F(Migration, UnpassendeAlteSchalterWerdenIgnoriert) {
    struct Fall {
        const char* name;
        QVariant alt;
    };
    // One value of the wrong type discards the whole old map: with P:N as text, even the valid P:M
    // is not converted. An empty map must not wipe the existing levels either.
    const Fall faelle[] = {
        {"Text unter Booleans", QVariantMap{{"P:M", true}, {"P:N", QStringLiteral("ja")}}},
        {"Zahl statt Boolean", QVariantMap{{"P:M", qint64(1)}}},
        {"keine Map", QVariant(QStringLiteral("P:M"))},
        {"leer", QVariantMap{}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each row needs its own store, because the flag set by the first would stop the migration
        // in the rest.
        auto suite = Speicher::imSpeicher();
        Einstellungen einst(suite);
        suite->setzeTextMap("byokThinkingStufe", {{"P:M", "hoch"}});
        suite->setze("byokThinking", f.alt);
        EXPECT_EQ(einst.byokThinkingStufe("P", "M"), "hoch");
        EXPECT_EQ(suite->boolObjekt("byokThinkingStufeMigriert"), true);
    }
}

TEST_F(Migration, StufeSetzenUndLesen) {
    EXPECT_EQ(e.byokThinkingStufe("P", "M"), "aus");
    e.setzeThinkingStufe("normal", "P", "M");
    // The model name contains a colon itself. Lookup has to use the complete key,
    // P:org/modell:latest.
    e.setzeThinkingStufe("hoch", "P", "org/modell:latest");
    EXPECT_EQ(e.byokThinkingStufe("P", "M"), "normal");
    EXPECT_EQ(e.byokThinkingStufe("P", "org/modell:latest"), "hoch");
    EXPECT_EQ(s->textMap("byokThinkingStufe")->value("P:org/modell:latest"), "hoch");
    e.setzeThinkingStufe("aus", "P", "M");
    // aus is stored as a value and does not remove the entry, so both pairs remain.
    EXPECT_EQ(s->textMap("byokThinkingStufe")->size(), 2);

    // An unreadable dictionary counts as empty and is replaced by the next write.
    s->setzeText("byokThinkingStufe", "kaputt");
    EXPECT_EQ(e.byokThinkingStufe("P", "M"), "aus");
    e.setzeThinkingStufe("normal", "Q", "R");
    EXPECT_EQ(s->textMap("byokThinkingStufe"), (QMap<QString, QString>{{"Q:R", "normal"}}));
}

TEST(MigriereStil, AlteNamen) {
    struct Fall {
        const char* gespeichert;
        const char* gelesen;
    };
    // Old names are matched exactly, so stichpunkte in lower case passes through unchanged, as do
    // current names and the empty string.
    const Fall faelle[] = {
        {"Sehr gehoben", "Gehoben"},
        {"Natürlich", "Normal"},
        {"nur klein", "Normal"},
        {"Stichpunkte", "Kurz & knapp"},
        {"Kurz & knapp", "Kurz & knapp"},
        {"Business / E-Mail", "Business / E-Mail"},
        {"", ""},
        {"stichpunkte", "stichpunkte"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        EXPECT_EQ(Einstellungsregeln::migriereStil(QString::fromUtf8(f.gespeichert)),
                  QString::fromUtf8(f.gelesen));
    }
}
