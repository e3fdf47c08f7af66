/*
 * Pins down the fixed value types of the settings and the state machine of a dictation. For the
 * value types, the tests walk through alle() and compare raw values or keys with literal lists, so
 * a renamed, added or reordered entry fails. Where a type can be read back from text, each value
 * must survive the round trip, and near misses must give no value instead of a guess. Language
 * choice is tested separately, from lists of preferred locales.
 */
#include "VokamiCore/Einstellungen/DiktatProfil.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Einstellungen/Schreibstil.h"
#include "VokamiCore/Einstellungen/Sprache.h"
#include "VokamiCore/Grundlagen/Berechtigung.h"
#include "VokamiCore/Verarbeitung/AppZustand.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(AppZustand, Uebergaenge) {
    using Z = AppZustand;
    using E = AppEreignis;
    struct Fall {
        Z von;
        E bei;
        Z nach;
    };
    // The first four rows walk one full cycle from idle back to idle. The others show that an
    // event which does not fit leaves the state as it is, such as a recording started during
    // einfuegend, and that fehler leads back to idle from the states listed with it.
    const Fall faelle[] = {
        {Z::idle, E::aufnahmeGestartet, Z::aufnehmend},
        {Z::aufnehmend, E::aufnahmeGestoppt, Z::transkribierend},
        {Z::transkribierend, E::textErhalten, Z::einfuegend},
        {Z::einfuegend, E::fertig, Z::idle},
        {Z::einfuegend, E::aufnahmeGestartet, Z::einfuegend},
        {Z::aufnehmend, E::fehler, Z::idle},
        {Z::transkribierend, E::fehler, Z::idle},
        {Z::idle, E::fehler, Z::idle},
        {Z::idle, E::fertig, Z::idle},
        {Z::aufnehmend, E::textErhalten, Z::aufnehmend},
        {Z::transkribierend, E::aufnahmeGestoppt, Z::transkribierend},
    };
    for (const auto& f : faelle) {
        // Packs the case into one number, state in the tens and event in the units: 12 means state
        // 1 with event 2.
        SCOPED_TRACE(static_cast<int>(f.von) * 10 + static_cast<int>(f.bei));
        EXPECT_EQ(naechster(f.von, f.bei), f.nach);
    }
    EXPECT_EQ(statusSchluessel(Z::idle), "status.bereit");
    EXPECT_EQ(statusSchluessel(Z::aufnehmend), "status.hoere");
    EXPECT_EQ(statusSchluessel(Z::transkribierend), "status.denke");
    EXPECT_EQ(statusSchluessel(Z::einfuegend), "status.fuege");
}

TEST(Schreibstil, RohwerteExaktUndInReihenfolge) {
    QStringList rohwerte, schluessel;
    for (const Schreibstil s : Schreibstil::alle()) {
        rohwerte << s.rohwert();
        schluessel << s.titelKey();
        EXPECT_EQ(Schreibstil::ausRohwert(s.rohwert()), s);
        EXPECT_EQ(s.id(), s.rohwert());
    }
    // Einstellungsregeln::migriereStil turns old names into strings from this list, such as
    // Gehoben, so renaming one here means changing it there too.
    EXPECT_EQ(rohwerte, (QStringList{"Normal", "Kurz & knapp", "Locker / Jung", "Gehoben",
                                     "Business / E-Mail", "Wörtlich / Roh"}));
    EXPECT_EQ(schluessel, (QStringList{"stil.normal", "stil.kurz", "stil.locker", "stil.gehoben",
                                       "stil.business", "stil.woertlich"}));
    // Each entry is a near miss: half of a name, wrong case, empty, a doubled space. Reading is an
    // exact comparison without trimming or case folding.
    for (const char* unbekannt : {"Wörtlich", "normal", "", "Kurz &  knapp"}) {
        SCOPED_TRACE(unbekannt);
        EXPECT_FALSE(Schreibstil::ausRohwert(QString::fromUtf8(unbekannt)));
    }
    EXPECT_EQ(Schreibstil(Schreibstil::normal).hinweis(), "");
    for (const Schreibstil s : Schreibstil::alle()) {
        // Checks both directions at once: normal must not carry the prefix, and each other style
        // must.
        EXPECT_EQ(s.hinweis().startsWith("Stil: "), s != Schreibstil::normal);
    }
    // The em dash is given by its code point, so the check does not depend on how the source file
    // is read.
    EXPECT_TRUE(Schreibstil(Schreibstil::kurz).hinweis().contains(QChar(0x2014)));
}

TEST(DiktatProfil, RohwerteUndTexte) {
    QStringList rohwerte, schluessel;
    for (const DiktatProfil p : DiktatProfil::alle()) {
        rohwerte << p.rohwert();
        schluessel << p.titelKey();
        EXPECT_EQ(DiktatProfil::ausRohwert(p.rohwert()), p);
        // keins adds nothing to prompt or vocabulary; the other profiles must supply both.
        if (p == DiktatProfil::keins) {
            EXPECT_EQ(p.promptZusatz(), "");
            EXPECT_EQ(p.vokabular(), "");
        } else {
            EXPECT_TRUE(p.promptZusatz().startsWith("Domäne: "));
            EXPECT_FALSE(p.vokabular().isEmpty());
        }
    }
    EXPECT_EQ(rohwerte, (QStringList{"Keins", "Medizin", "Recht", "Entwickler"}));
    EXPECT_EQ(schluessel,
              (QStringList{"profil.keins", "profil.medizin", "profil.recht", "profil.entwickler"}));
    EXPECT_FALSE(DiktatProfil::ausRohwert("medizin"));
    EXPECT_TRUE(DiktatProfil(DiktatProfil::recht).vokabular().startsWith("BGB, ZPO, "));
}

TEST(Sprache, CodesUndSystemsprache) {
    QStringList codes, rohwerte;
    for (const Sprache s : Sprache::alle()) {
        codes << s.code();
        rohwerte << s.rohwert();
        // A language has two textual forms, the short code and the raw value, and each must lead
        // back to the same language.
        EXPECT_EQ(Sprache::ausCode(s.code()), s);
        EXPECT_EQ(Sprache::ausRohwert(s.rohwert()), s);
    }
    EXPECT_EQ(codes, (QStringList{"de", "en", "fr", "es", "ja", "zh"}));
    EXPECT_EQ(rohwerte, (QStringList{"deutsch", "englisch", "franzoesisch", "spanisch", "japanisch",
                                     "chinesisch"}));
    EXPECT_EQ(Sprache(Sprache::japanisch).anzeige(), "日本語");
    EXPECT_EQ(Sprache(Sprache::franzoesisch).anzeige(), "Français");
    // ausCode takes the exact code only. Case and region are dealt with in ausBevorzugten, which
    // accepts FR-fr and de-CH below.
    EXPECT_FALSE(Sprache::ausCode("DE"));
    EXPECT_FALSE(Sprache::ausCode("de-CH"));

    // The interface shows English for a language it lacks; the user's own stays unknown.
    struct Fall {
        QStringList bevorzugt;
        Sprache oberflaeche;
        std::optional<Sprache> eigene;
    };
    // Only the first preference decides: pt-PT followed by de gives English for the interface and
    // no own language, although German is supported. An empty list and the locale C count as
    // English in both columns.
    const Fall faelle[] = {
        {{"de-CH", "en"}, Sprache::deutsch, Sprache::deutsch},
        {{"zh-Hans-CN"}, Sprache::chinesisch, Sprache::chinesisch},
        {{"FR-fr"}, Sprache::franzoesisch, Sprache::franzoesisch},
        {{"pt-PT", "de"}, Sprache::englisch, std::nullopt},
        {{"pt-BR"}, Sprache::englisch, std::nullopt},
        {{"sv-SE"}, Sprache::englisch, std::nullopt},
        {{}, Sprache::englisch, Sprache::englisch},
        {{"ja"}, Sprache::japanisch, Sprache::japanisch},
        {{"C"}, Sprache::englisch, Sprache::englisch},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bevorzugt.join(',').toStdString());
        EXPECT_EQ(Sprache::ausBevorzugten(f.bevorzugt), f.oberflaeche);
        EXPECT_EQ(Sprache::eigeneAus(f.bevorzugt), f.eigene);
    }
    // Whatever the machine's locale, the system language is one of the six.
    EXPECT_TRUE(Sprache::alle().contains(Sprache::system()));
}

TEST(HUDStil, ElfStileMitTitelSchluessel) {
    QStringList rohwerte;
    for (const HUDStil s : HUDStil::alle()) {
        rohwerte << s.rohwert();
        // The title key is built from the raw value, ekg giving hud.stil.ekg, so a changed raw
        // value also needs a new text key.
        EXPECT_EQ(s.titelKey(), "hud.stil." + s.rohwert());
        EXPECT_EQ(HUDStil::ausRohwert(s.rohwert()), s);
    }
    EXPECT_EQ(rohwerte, (QStringList{"energie", "perlen", "ekg", "strahlen", "kaskade", "galaxie",
                                     "flamme", "prisma", "nebel", "orbit", "iris"}));
    EXPECT_EQ(HUDStil::ausRohwert("ekg"), HUDStil::ekg);
    // Raw values are case-sensitive here too: nebel exists, Nebel gives no value.
    EXPECT_FALSE(HUDStil::ausRohwert("Nebel"));
}

TEST(Berechtigung, Meldungsschluessel) {
    QStringList schluessel;
    for (const Berechtigung b : Berechtigung::alle())
        schluessel << b.meldungsSchluessel();
    // Compares the whole list in order, so a new permission fails here until its message key is
    // added.
    EXPECT_EQ(schluessel,
              (QStringList{"recht.bedienungshilfen", "recht.bildschirm", "recht.automation"}));
}
