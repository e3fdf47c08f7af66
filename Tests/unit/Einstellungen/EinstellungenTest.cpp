/*
 * Tests how Einstellungen reads and writes single settings: the default of an empty store, the raw
 * form a write leaves behind, and what comes back when the stored value has the wrong type or
 * cannot be parsed. The tests work from two sides, through e with its typed settings and through
 * s, the raw store below it, which can also hold values that a typed write would not produce.
 * Tables list the plain text and Boolean settings so that one loop puts the same checks to each.
 * The Groq key is tested apart, because it lives in a vault and not in the store.
 */
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Sprache.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <optional>

namespace {

// GoogleTest builds a new fixture for each test, so nothing stored in one test reaches the next.
// Within a test the store is shared by all rows of a loop.
struct Frisch : ::testing::Test {
    std::shared_ptr<Speicher> s = Speicher::imSpeicher();
    Einstellungen e{s};
};

// The key stands here as a literal next to the setting. If a setting's key were renamed, e would
// write under the new name, s would look under the old one, and the test would fail.
struct TextFall {
    const char* schluessel;
    const Einst::Text* einst;
    const char* standard;
};
// Fits settings that give an arbitrary text back unchanged and have a fixed default. hudStil is
// tested apart because it reads unknown texts as its default, and the two languages because their
// default depends on the system.
const TextFall einstellungsTexte[] = {
    {"serverURL", &Einst::serverURL, "http://127.0.0.1:8000"},
    {"vokabular", &Einst::vokabular, ""},
    {"schreibstil", &Einst::schreibstil, "Normal"},
    {"diktatProfil", &Einst::diktatProfil, "Keins"},
    {"proxyURL", &Einst::proxyURL, ""},
    {"nutzerName", &Einst::nutzerName, ""},
    {"profilRolle", &Einst::profilRolle, ""},
    {"profilSignatur", &Einst::profilSignatur, ""},
    {"profilProjekte", &Einst::profilProjekte, ""},
    {"profilKontakte", &Einst::profilKontakte, ""},
    {"profilTon", &Einst::profilTon, ""},
    {"nutzerProfil", &Einst::nutzerProfil, ""},
    {"soundName", &Einst::soundName, "bloom"},
    {"hudFarbe", &Einst::hudFarbe, "#4FB4FF"},
    {"mikrofonUID", &Einst::mikrofonUID, ""},
    {"liveAnzeigeStil", &Einst::liveAnzeigeStil, "pille"},
    {"agentModell", &Einst::agentModell, ""},
    {"diktatModell", &Einst::diktatModell, ""},
    {"byokAgentProvider", &Einst::byokAgentProvider, ""},
    {"byokDiktatProvider", &Einst::byokDiktatProvider, ""},
    {"byokAgentModell", &Einst::byokAgentModell, ""},
    {"byokDiktatModell", &Einst::byokDiktatModell, ""},
};

// The default is no field here: the table a row stands in decides it, and with it how a value of
// the wrong type is read. A row in the wrong table fails at its first check.
struct FlagFall {
    const char* schluessel;
    const Einst::Flag* einst;
};
// Default true: read as objects, only a stored Boolean counts.
const FlagFall flagsWahr[] = {
    {"soundAktiv", &Einst::soundAktiv},
    {"startVerzoegerungAktiv", &Einst::startVerzoegerungAktiv},
    {"diffAnzeigeAktiv", &Einst::diffAnzeigeAktiv},
    {"aiVerlaufAktiv", &Einst::aiVerlaufAktiv},
    {"auroraAktiv", &Einst::auroraAktiv},
    {"livePilleAktiv", &Einst::livePilleAktiv},
    {"glasEffektAktiv", &Einst::glasEffektAktiv},
    {"dsgvoModus", &Einst::dsgvoModus},
};
// Default false: the suite's converting Boolean read.
const FlagFall flagsFalsch[] = {
    {"lockPerTaste", &Einst::lockPerTaste},
    {"zwischenablageModus", &Einst::zwischenablageModus},
    {"agentDateienAktiv", &Einst::agentDateienAktiv},
    {"agentKalenderAktiv", &Einst::agentKalenderAktiv},
    {"agentShortcutsAktiv", &Einst::agentShortcutsAktiv},
    {"agentMacSteuernAktiv", &Einst::agentMacSteuernAktiv},
    {"agentShellAktiv", &Einst::agentShellAktiv},
    {"agentVollmacht", &Einst::agentVollmacht},
    {"yoloModus", &Einst::yoloModus},
    {"datenSpendeAktiv", &Einst::datenSpendeAktiv},
};

// Gives the bytes that are planted in the store as well as those expected in the copy set aside,
// so the comparison does not hang on formatting.
QByteArray alsDaten(const QJsonArray& a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

} // namespace

TEST_F(Frisch, TexteStandardSchreibenUndFalscherTyp) {
    for (const auto& f : einstellungsTexte) {
        SCOPED_TRACE(f.schluessel);
        // Has to come before the first write to this key; afterwards the default is seen only
        // through values of the wrong type.
        EXPECT_EQ(e.lies(*f.einst), QString::fromUtf8(f.standard));
        e.setze(*f.einst, "Wert ä");
        EXPECT_EQ(s->textObjekt(f.schluessel), "Wert ä");
        EXPECT_EQ(e.lies(*f.einst), "Wert ä");
        // The text read takes a number in its text form, and nothing else.
        s->setzeGanzzahl(f.schluessel, 42);
        EXPECT_EQ(e.lies(*f.einst), "42");
        // Each raw write replaces the value under the same key by one of another type. A Boolean
        // does not become the text "true", and bytes are not taken as text: both give the default.
        s->setzeBool(f.schluessel, true);
        EXPECT_EQ(e.lies(*f.einst), QString::fromUtf8(f.standard));
        s->setzeDaten(f.schluessel, "bytes");
        EXPECT_EQ(e.lies(*f.einst), QString::fromUtf8(f.standard));
    }
}

TEST_F(Frisch, FlagsMitStandardWahrNurAlsBoolean) {
    for (const auto& f : flagsWahr) {
        SCOPED_TRACE(f.schluessel);
        EXPECT_TRUE(e.lies(*f.einst));
        e.setze(*f.einst, false);
        EXPECT_EQ(s->boolObjekt(f.schluessel), false);
        EXPECT_FALSE(e.lies(*f.einst));
        // All three would turn into false if the read converted them. They read as true because
        // they are no Booleans, and so the default counts, although false was stored just before.
        for (const QVariant& falsch :
             {QVariant(QStringLiteral("false")), QVariant(qint64(0)), QVariant(0.0)}) {
            s->setze(f.schluessel, falsch);
            EXPECT_TRUE(e.lies(*f.einst));
        }
    }
}

TEST_F(Frisch, FlagsMitStandardFalschLesenUmwandelnd) {
    struct Wert {
        QVariant gespeichert;
        bool gelesen;
    };
    // The conversion follows a rule of its own: QVariant::toBool would call both "nein" and the
    // bytes "1" true, while here both are false. "YES" and the whole number 2 are true.
    const Wert werte[] = {
        {QVariant(QStringLiteral("YES")), true},
        {QVariant(QStringLiteral("nein")), false},
        {QVariant(qint64(2)), true},
        {QVariant(0.0), false},
        {QVariant(QByteArray("1")), false},
    };
    for (const auto& f : flagsFalsch) {
        SCOPED_TRACE(f.schluessel);
        EXPECT_FALSE(e.lies(*f.einst));
        e.setze(*f.einst, true);
        // The typed write leaves a real Boolean; the other types in the table come only from the
        // raw writes below.
        EXPECT_EQ(s->boolObjekt(f.schluessel), true);
        EXPECT_TRUE(e.lies(*f.einst));
        for (const auto& w : werte) {
            s->setze(f.schluessel, w.gespeichert);
            EXPECT_EQ(e.lies(*f.einst), w.gelesen) << w.gespeichert.toString().toStdString();
        }
    }
}

TEST_F(Frisch, ZahlenNurMitPassendemTyp) {
    EXPECT_EQ(e.lies(Einst::aufnahmeLautstaerke), 0);
    EXPECT_EQ(e.lies(Einst::startVerzoegerungMs), 500);
    EXPECT_EQ(e.lies(Einst::hudGroesse), 1.0);

    e.setze(Einst::aufnahmeLautstaerke, 35);
    e.setze(Einst::hudGroesse, 1.25);
    EXPECT_EQ(s->ganzzahlObjekt("aufnahmeLautstaerke"), 35);
    EXPECT_EQ(e.lies(Einst::aufnahmeLautstaerke), 35);
    EXPECT_EQ(e.lies(Einst::hudGroesse), 1.25);

    // Numbers are neither parsed from text nor narrowed. The text "70" gives the default 0, and
    // 800.0 gives 500 although it has no fraction, because the setting wants a whole number.
    s->setzeText("aufnahmeLautstaerke", "70");
    s->setzeKommazahl("startVerzoegerungMs", 800.0);
    s->setzeText("hudGroesse", "2.0");
    EXPECT_EQ(e.lies(Einst::aufnahmeLautstaerke), 0);
    EXPECT_EQ(e.lies(Einst::startVerzoegerungMs), 500);
    EXPECT_EQ(e.lies(Einst::hudGroesse), 1.0);
    s->setzeGanzzahl("hudGroesse", 2); // a whole number is a fine double
    EXPECT_EQ(e.lies(Einst::hudGroesse), 2.0);
}

TEST_F(Frisch, UebrigeStandardwerte) {
    EXPECT_EQ(e.lies(Einst::diktatHotkey), Hotkey::diktatStandard());
    EXPECT_EQ(e.lies(Einst::aktionHotkey), Hotkey::aktionStandard());
    EXPECT_EQ(e.lies(Einst::lockHotkey), Hotkey::lockStandard());
    // The only one of the four hotkeys without a default: it reads as an empty optional until one
    // is stored.
    EXPECT_FALSE(e.lies(Einst::rohtextHotkey));
    EXPECT_EQ(e.lies(Einst::hudStil), "energie");
    // Compared with the system's language, not with a fixed code, so the test holds on machines
    // set to any language.
    EXPECT_EQ(e.lies(Einst::uiSprache), Sprache::system().code());
    EXPECT_EQ(e.lies(Einst::textbausteine), Textbaustein::standard());
    EXPECT_EQ(e.lies(Einst::befehle), Befehl::standard());
    EXPECT_TRUE(e.lies(Einst::verzeichnisAliase).isEmpty());
    EXPECT_TRUE(e.lies(Einst::mcpServer).isEmpty());
    EXPECT_EQ(e.lies(Einst::byokAgentProvider), "");
    // Some of the reads in this test run migrations, which leave their marks in the store. Adding
    // or dropping a read can therefore change the key list expected at the end.
    EXPECT_EQ(e.byokThinkingStufe("groq", "llama"), "aus");
    EXPECT_EQ(e.effektivesVokabular(), "");
    EXPECT_EQ(e.profilFuerAgent(), "");
    // The 500 ms default in seconds; it also needs startVerzoegerungAktiv, which is true by
    // default.
    EXPECT_EQ(e.startVerzoegerungSek(), 0.5);
    // Reading defaults stores nothing but the migrations' flags.
    EXPECT_EQ(s->schluessel(),
              (QStringList{"byokSlotMigrationErledigt", "byokThinkingStufeMigriert"}));
}

TEST_F(Frisch, UiSpracheFolgtDemSystemBisZurWahl) {
    e.setze(Einst::uiSprache, "ja");
    EXPECT_EQ(e.lies(Einst::uiSprache), "ja");
    // Removing the key undoes the choice: the next read asks the system again and does not hold on
    // to "ja".
    s->entferne("uiSprache");
    EXPECT_EQ(e.lies(Einst::uiSprache), Sprache::system().code());
}

// Nobody chose a dictation language: it is the interface language, when that is one of
// the six; a choice of one's own (also "" for the recogniser's guess) stays.
TEST_F(Frisch, DiktatspracheFolgtDerOberflaecheBisZurWahl) {
    // An empty optional means that the key is absent, which is not the same as an empty text: no
    // dictation language follows the interface, while "" is a choice and is read back as "".
    struct Fall {
        std::optional<const char*> oberflaeche;
        std::optional<const char*> diktat;
        QString erwartet;
    };
    // Without a choice, "en", "ja" and "zh" are taken over from the interface, while "xx" and the
    // empty code end at "de". With a choice, as in "ja" / "fr", the interface no longer matters.
    const Fall faelle[] = {
        {std::nullopt, std::nullopt, Sprache::system().code()},
        {"en", std::nullopt, "en"},
        {"ja", std::nullopt, "ja"},
        {"zh", std::nullopt, "zh"},
        {"xx", std::nullopt, "de"},
        {"", std::nullopt, "de"},
        {"en", "de", "de"},
        {"ja", "fr", "fr"},
        {"en", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.oberflaeche.value_or("-")) + " / " + f.diktat.value_or("-"));
        // The rows share one store, so both keys must go first; otherwise a row without a choice
        // would still find that of the row before. The dictation language is stored under
        // "sprache", not under the name of its setting.
        s->entferne("uiSprache");
        s->entferne("sprache");
        if (f.oberflaeche) s->setzeText("uiSprache", QString::fromUtf8(*f.oberflaeche));
        if (f.diktat) e.setze(Einst::diktatSprache, QString::fromUtf8(*f.diktat));
        EXPECT_EQ(e.lies(Einst::diktatSprache), f.erwartet);
        // Following is a read: nothing is stored for it.
        EXPECT_EQ(e.gesetzt(Einst::diktatSprache), f.diktat.has_value());
    }
}

TEST_F(Frisch, StartVerzoegerungWirdBeimSchreibenBegrenzt) {
    struct Fall {
        qint64 gesetzt, gespeichert;
        double sekunden;
    };
    // The write limits the value to 0 to 1500: -20 is stored as 0, 4000 as 1500, and 730 passes
    // unchanged and gives 0.73 seconds. Both limits are tried themselves as well.
    const Fall faelle[] = {
        {-20, 0, 0.0}, {4000, 1500, 1.5}, {0, 0, 0.0}, {1500, 1500, 1.5}, {730, 730, 0.73}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gesetzt);
        e.setze(Einst::startVerzoegerungMs, f.gesetzt);
        EXPECT_EQ(s->ganzzahlObjekt("startVerzoegerungMs"), f.gespeichert);
        EXPECT_EQ(e.lies(Einst::startVerzoegerungMs), f.gespeichert);
        EXPECT_DOUBLE_EQ(e.startVerzoegerungSek(), f.sekunden);
    }
    // The 730 of the last row is still stored, but with the flag off the delay in seconds is 0.
    e.setze(Einst::startVerzoegerungAktiv, false);
    EXPECT_EQ(e.startVerzoegerungSek(), 0.0);
    // A value put there from outside is read as it stands.
    s->setzeGanzzahl("startVerzoegerungMs", 4000);
    EXPECT_EQ(e.lies(Einst::startVerzoegerungMs), 4000);
}

TEST_F(Frisch, HudStilNurBekannteRohwerte) {
    struct Fall {
        const char* gespeichert;
        const char* gelesen;
    };
    // The comparison is exact: "nebel" is known, "Nebel" with a capital is not and reads as
    // "energie", like the empty text and "blitz".
    const Fall faelle[] = {{"nebel", "nebel"},
                           {"Nebel", "energie"},
                           {"iris", "iris"},
                           {"", "energie"},
                           {"blitz", "energie"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        // Unlike the delay above, this setting is not corrected on writing. The rule sits in the
        // read, so an unknown text stays in the store as it was given.
        e.setze(Einst::hudStil, f.gespeichert);
        EXPECT_EQ(e.lies(Einst::hudStil), f.gelesen);
        EXPECT_EQ(s->textObjekt("hudStil"), f.gespeichert); // stored text stays
    }
}

TEST_F(Frisch, SchreibstilLiestAlteNamenUmOhneZuSchreiben) {
    // The old name is translated on every read and never replaced in the store by reading, so the
    // translation has to stay for as long as stores hold such names.
    e.setze(Einst::schreibstil, "Stichpunkte");
    EXPECT_EQ(e.lies(Einst::schreibstil), "Kurz & knapp");
    EXPECT_EQ(s->textObjekt("schreibstil"), "Stichpunkte");
}

TEST_F(Frisch, HotkeysSchreibenLesenUndUnlesbares) {
    const Hotkey f8{100, 0, false, "F8"};
    // None of the three gets its own default, so a value that was lost or landed under another
    // hotkey's key can show in the reads below.
    e.setze(Einst::diktatHotkey, f8);
    e.setze(Einst::aktionHotkey, Hotkey::lockStandard());
    e.setze(Einst::lockHotkey, Hotkey::diktatStandard());
    EXPECT_EQ(e.lies(Einst::diktatHotkey), f8);
    EXPECT_EQ(e.lies(Einst::aktionHotkey), Hotkey::lockStandard());
    EXPECT_EQ(e.lies(Einst::lockHotkey), Hotkey::diktatStandard());
    // The hotkey lies in the store as the bytes of a JSON object, and the field names checked here
    // belong to that format. Dereferencing daten() relies on the write above having stored bytes
    // under this key.
    const auto gespeichert = QJsonDocument::fromJson(*s->daten("diktatHotkey")).object();
    EXPECT_EQ(gespeichert.value("keyCode").toInt(), 100);
    EXPECT_EQ(gespeichert.value("name").toString(), "F8");

    // Unreadable data reads as the default and is kept aside before the next write.
    s->setzeDaten("diktatHotkey", "{kaputt");
    // This read does two things: it returns the default and puts the broken bytes under the key
    // with ".unlesbar" added. The check of the copy must therefore come after it.
    EXPECT_EQ(e.lies(Einst::diktatHotkey), Hotkey::diktatStandard());
    EXPECT_EQ(s->daten("diktatHotkey.unlesbar"), QByteArray("{kaputt"));
    e.setze(Einst::diktatHotkey, f8);
    EXPECT_EQ(e.lies(Einst::diktatHotkey), f8);
    // The new hotkey replaces the broken bytes under the main key only; the copy outlives the
    // write.
    EXPECT_EQ(s->daten("diktatHotkey.unlesbar"), QByteArray("{kaputt"));

    // Well-formed JSON, but with three fields where a Hotkey is built from four values. It reads
    // as the default, not as a hotkey filled in by halves.
    s->setzeDaten("lockHotkey", R"({"keyCode":37,"modifiers":0,"name":"L"})");
    EXPECT_EQ(e.lies(Einst::lockHotkey), Hotkey::lockStandard());
    s->setzeText("aktionHotkey", "kein JSON-Datum"); // a text is no stored record
    EXPECT_EQ(e.lies(Einst::aktionHotkey), Hotkey::aktionStandard());
}

TEST_F(Frisch, RohtextHotkeyIstOptional) {
    const Hotkey f9{101, 0, false, "F9"};
    e.setze(Einst::rohtextHotkey, f9);
    EXPECT_EQ(e.lies(Einst::rohtextHotkey), f9);
    // Writing an empty optional removes the key; no null or empty record is left behind.
    e.setze(Einst::rohtextHotkey, std::nullopt);
    EXPECT_FALSE(s->enthaelt("rohtextHotkey"));
    EXPECT_FALSE(e.lies(Einst::rohtextHotkey));
    // Valid JSON, but an array and not an object: it counts as unreadable, gives no hotkey and is
    // set aside like broken text.
    s->setzeDaten("rohtextHotkey", "[]");
    EXPECT_FALSE(e.lies(Einst::rohtextHotkey));
    EXPECT_EQ(s->daten("rohtextHotkey.unlesbar"), QByteArray("[]"));
}

TEST_F(Frisch, ListenSchreibenUndLesen) {
    // One element for each of the four list types, compared as a whole after the round trip, so a
    // field lost in writing or reading shows, the id included.
    const QList<Befehl> befehle{{QUuid::createUuid(), "Mail", "mail", "Als Mail", true}};
    const QList<Textbaustein> bausteine{{QUuid::createUuid(), "Adr", "adresse", "Weg 1"}};
    const QList<PfadAlias> aliase{{QUuid::createUuid(), "Projekte", "~/p"}};
    const QList<MCPServerKonfig> server{{QUuid::createUuid(), "Dateien", "srv /tmp", true}};
    e.setze(Einst::befehle, befehle);
    e.setze(Einst::textbausteine, bausteine);
    e.setze(Einst::verzeichnisAliase, aliase);
    e.setze(Einst::mcpServer, server);
    EXPECT_EQ(e.lies(Einst::befehle), befehle);
    EXPECT_EQ(e.lies(Einst::textbausteine), bausteine);
    EXPECT_EQ(e.lies(Einst::verzeichnisAliase), aliase);
    EXPECT_EQ(e.lies(Einst::mcpServer), server);

    const QJsonArray gespeichert = QJsonDocument::fromJson(*s->daten("befehle")).array();
    // Has to be an ASSERT, since the next check takes element 0.
    ASSERT_EQ(gespeichert.size(), 1);
    // Ids are stored in capitals and without braces. QUuid::toString gives small letters, hence
    // the toUpper in the expected value.
    EXPECT_EQ(gespeichert[0].toObject().value("id").toString(),
              befehle[0].id.toString(QUuid::WithoutBraces).toUpper());

    // An empty stored list is a list, not a reason for the built-in one.
    e.setze(Einst::textbausteine, {});
    EXPECT_TRUE(e.lies(Einst::textbausteine).isEmpty());
}

TEST_F(Frisch, EinKaputtesElementKostetNurSichSelbst) {
    const Textbaustein gut{QUuid::createUuid(), "Gut", "gut", "Text"};
    // The second element has a name and a trigger but no text. Reading drops that one and keeps
    // the first, while the copy set aside holds the whole array, the good element included.
    QJsonArray roh{gut.json(),
                   QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                               {"name", "ohne inhalt"},
                               {"ausloeser", "x"}}};
    s->setzeDaten("textbausteine", alsDaten(roh));
    EXPECT_EQ(e.lies(Einst::textbausteine), QList<Textbaustein>{gut});
    EXPECT_EQ(s->daten("textbausteine.unlesbar"), alsDaten(roh));

    // Here nothing can be parsed at all, so the built-in list comes back, not an empty one.
    s->setzeDaten("befehle", "nicht json");
    EXPECT_EQ(e.lies(Einst::befehle), Befehl::standard());
    EXPECT_EQ(s->daten("befehle.unlesbar"), QByteArray("nicht json"));

    // The array parses, but neither element is usable: an object with just a name, and a bare
    // number. The result is empty, which is also this setting's default, so the copy set aside is
    // what shows that the data was noticed.
    s->setzeDaten("mcpServer", alsDaten({QJsonObject{{"name", "x"}}, 5}));
    EXPECT_TRUE(e.lies(Einst::mcpServer).isEmpty());
    EXPECT_TRUE(s->enthaelt("mcpServer.unlesbar"));
}

TEST_F(Frisch, EffektivesVokabular) {
    struct Fall {
        const char* profil;
        const char* vokabular;
        const char* erwartet;
    };
    // The profile's words come first, then the user's own, trimmed and joined by ", ". With
    // "Recht", the input " Müller GmbH \n" ends the list as "Müller GmbH". "Keins" and an unknown
    // profile add no words, and then no comma is left over.
    const Fall faelle[] = {
        {"Keins", "", ""},
        {"Keins", "  Orvane \n", "Orvane"},
        {"Recht", " Müller GmbH \n",
         "BGB, ZPO, StGB, HGB, Az., Schriftsatz, Kläger, Beklagter, Berufung, Klageschrift, "
         "Tatbestand, Entscheidungsgründe, Müller GmbH"},
        {"Entwickler", "",
         "Swift, Python, JavaScript, TypeScript, API, Endpoint, Repository, Commit, Pull Request, "
         "Deployment, Docker, Kubernetes, Backend, Frontend"},
        {"Unbekannt", "Wort", "Wort"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.profil);
        // Both settings are written in every row, so nothing carries over from the row before.
        e.setze(Einst::diktatProfil, f.profil);
        e.setze(Einst::vokabular, QString::fromUtf8(f.vokabular));
        EXPECT_EQ(e.effektivesVokabular(), QString::fromUtf8(f.erwartet));
    }
}

TEST_F(Frisch, ProfilFuerAgent) {
    struct Fall {
        const char* signatur;
        const char* notizen;
        const char* erwartet;
    };
    // A blank entry drops its whole line, label included, and two blank ones give an empty text.
    // Lines are joined by a line break, with none at the end.
    const Fall faelle[] = {
        {"", " \n", ""},
        {"  Anna Berg  ", "", "- Email/message signature: Anna Berg"},
        {"", "mag kurze Mails\n", "- Notes: mag kurze Mails"},
        {"Anna", "Notiz", "- Email/message signature: Anna\n- Notes: Notiz"},
    };
    // Name and role are set for all rows and appear in none of the expected texts: only the
    // signature and the notes reach this profile.
    e.setze(Einst::nutzerName, "Anna");
    e.setze(Einst::profilRolle, "Ärztin");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        e.setze(Einst::profilSignatur, QString::fromUtf8(f.signatur));
        e.setze(Einst::nutzerProfil, QString::fromUtf8(f.notizen));
        EXPECT_EQ(e.profilFuerAgent(), QString::fromUtf8(f.erwartet));
    }
}

TEST_F(Frisch, ZweiWerteUeberEinerSuiteSehenDasselbe) {
    // Would fail if an Einstellungen object kept values of its own: e must see in the shared store
    // what the other object wrote.
    Einstellungen andere(s);
    andere.setze(Einst::soundName, "glas");
    EXPECT_EQ(e.lies(Einst::soundName), "glas");
}

TEST(EinstellungenGroqKey, LebtImTresorNieInDerSuite) {
    // The vault takes over ownership, so a plain pointer is kept for looking into the fake and
    // locking it. It is valid only while the fake is installed.
    auto tresor = std::make_unique<FakeGeheimnisSpeicher>();
    FakeGeheimnisSpeicher* fake = tresor.get();
    // Must come before the first access to the key, so that the test works on the fake from the
    // start.
    SchluesselTresor::installiere(std::move(tresor));
    auto speicher = Speicher::imSpeicher();
    Einstellungen e(speicher);
    EXPECT_EQ(e.groqAPIKey(), "");
    EXPECT_TRUE(e.setzeGroqAPIKey("gsk_geheim_1234567890"));
    EXPECT_EQ(e.groqAPIKey(), "gsk_geheim_1234567890");
    EXPECT_EQ(fake->eintrag(SchluesselTresor::dienst, SchluesselTresor::groqKonto),
              QByteArray("gsk_geheim_1234567890"));
    // Searches the values under all keys, not just one expected name, for a piece of the secret:
    // the key must not reach the settings store under any name.
    for (const QString& k : speicher->schluessel())
        EXPECT_FALSE(speicher->objekt(k).toString().contains("geheim")) << k.toStdString();
    // A locked vault makes the write return false, and the earlier key must survive the failed
    // attempt. The lock is lifted before reading, so the read shows what is really stored.
    fake->setzeGesperrt(true);
    EXPECT_FALSE(e.setzeGroqAPIKey("neu"));
    fake->setzeGesperrt(false);
    EXPECT_EQ(e.groqAPIKey(), "gsk_geheim_1234567890");
    // Takes the fake out again so that tests running later in the same process do not meet it. The
    // pointer must not be used after this.
    SchluesselTresor::installiere(nullptr);
}
