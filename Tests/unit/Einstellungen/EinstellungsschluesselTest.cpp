/*
 * Guards the form in which settings lie on disk. One test writes a fixed set of values and
 * compares the file with a fixture byte for byte; the other runs a table of cases, checking each
 * default on an empty store and then each value after the store was opened again from its file.
 * Both use a store with a random name, let the writing object go out of scope and wait for the
 * writer before they look at the result. A new setting needs a line in schreibeAlle together with
 * the fixture, and a row in alleSchluessel.
 */
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Sprache.h"

#include "Hilfen/Fixture.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A random name for each call, so that a file left by an earlier run, or another test, cannot mix
// in. Id128 gives the digits without braces and dashes.
QString neueSchluesselSuite() {
    return QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Ids for the fixture must be the same in every run, which createUuid could not give. The number
// fills the last group in decimal, padded with zeros to twelve places: id(3) ends in 000000000003.
// It must not be negative, since a sign would break the format.
QUuid id(int n) {
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Every setting written once with a value that is not its default.
void schreibeAlle(Einstellungen& e) {
    // The values here and those in einstellungen/alle.json belong together: changing one without
    // the other breaks the byte comparison.
    e.setze(Einst::serverURL, "https://server.example");
    e.setze(Einst::vokabular, "Orvane, Kestrel");
    e.setze(Einst::diktatProfil, "Recht");
    e.setze(Einst::proxyURL, "http://proxy:3128");
    e.setze(Einst::nutzerName, "Anna Berg");
    e.setze(Einst::profilRolle, "Ärztin");
    e.setze(Einst::profilSignatur, "Grüße, Anna");
    e.setze(Einst::profilProjekte, "Praxis");
    e.setze(Einst::profilKontakte, "Jonas");
    e.setze(Einst::profilTon, "knapp");
    e.setze(Einst::nutzerProfil, "mag kurze Mails\nzweite Zeile");
    e.setze(Einst::diktatSprache, "fr");
    e.setze(Einst::soundName, "glas");
    e.setze(Einst::hudFarbe, "#112233");
    e.setze(Einst::mikrofonUID, "alsa_input.usb-1");
    e.setze(Einst::liveAnzeigeStil, "orb");
    e.setze(Einst::agentModell, "agent-m");
    e.setze(Einst::diktatModell, "diktat-m");
    e.setze(Einst::byokAgentModell, "byok-agent-m");
    e.setze(Einst::byokDiktatModell, "byok-diktat-m");
    // An old name on purpose: reading would translate it, but the file keeps it as written.
    e.setze(Einst::schreibstil, "Stichpunkte");
    e.setze(Einst::hudStil, "nebel");
    e.setze(Einst::uiSprache, "ja");
    e.setze(Einst::byokAgentProvider, "groq");
    e.setze(Einst::byokDiktatProvider, "openai");
    // The blanks and the line break around the two prompts are trimmed on writing, so the file
    // holds "Bereinige." and "Bearbeite.".
    e.setze(Einst::cleanupPromptServer, "  Bereinige.  ");
    e.setze(Einst::editPromptServer, "Bearbeite.\n");

    e.setze(Einst::soundAktiv, false);
    e.setze(Einst::startVerzoegerungAktiv, false);
    e.setze(Einst::diffAnzeigeAktiv, false);
    e.setze(Einst::aiVerlaufAktiv, false);
    e.setze(Einst::auroraAktiv, false);
    e.setze(Einst::livePilleAktiv, false);
    e.setze(Einst::glasEffektAktiv, false);
    e.setze(Einst::dsgvoModus, false);
    e.setze(Einst::lockPerTaste, true);
    e.setze(Einst::zwischenablageModus, true);
    e.setze(Einst::agentDateienAktiv, true);
    e.setze(Einst::agentKalenderAktiv, true);
    e.setze(Einst::agentShortcutsAktiv, true);
    e.setze(Einst::agentMacSteuernAktiv, true);
    e.setze(Einst::agentShellAktiv, true);
    e.setze(Einst::agentVollmacht, true);
    e.setze(Einst::yoloModus, true);
    e.setze(Einst::datenSpendeAktiv, true);

    e.setze(Einst::aufnahmeLautstaerke, 35);
    // Above the limit on purpose: the write cuts it to 1500, and that is the number in the file.
    e.setze(Einst::startVerzoegerungMs, 4000);
    e.setze(Einst::hudGroesse, 1.25);

    e.setze(Einst::diktatHotkey, Hotkey{100, 0, false, "F8"});
    e.setze(Einst::aktionHotkey, Hotkey::lockStandard());
    // Brings modifiers other than 0 and a name outside ASCII into the stored record, so the
    // fixture covers both.
    e.setze(Einst::lockHotkey, Hotkey{37, 0x120000, false, "⌘⇧L"});
    e.setze(Einst::rohtextHotkey, Hotkey{101, 0, false, "F9"});

    // Uses the fixed ids, and a line break inside the text to pin how it is escaped.
    e.setze(Einst::textbausteine, {{id(1), "Adresse", "adresse", "Weg 1\n12345 Ort"}});
    e.setze(Einst::befehle, {{id(2), "Mail", "mail, e-mail", "Als Mail", true},
                             {id(3), "Kurz", "kürzer", "Kürze", false}});
    e.setze(Einst::verzeichnisAliase, {{id(4), "Projekte", "~/p"}});
    e.setze(Einst::mcpServer, {{id(5), "Dateien", "srv /tmp", true}});
    // The level belongs to a provider and a model, so it goes through a method of its own and not
    // through setze with a key.
    e.setzeThinkingStufe("hoch", "groq", "llama");
}

// One key of the table: a value other than its default, what reads back (a key's own rule
// may change it), and the default an empty store gives.
struct Fall {
    // The settings have different types, and the functions hide them, so that one vector can hold
    // all cases and one loop can run them. The parameters keep the roles apart: only schreibe gets
    // an object it may change.
    const char* name;
    std::function<void(Einstellungen&)> schreibe;
    std::function<void(const Einstellungen&)> pruefe;
    std::function<void(const Einstellungen&)> pruefeStandard;
};

// The lambdas hold the key by reference and the values as copies. The key passed in must therefore
// outlive the case, as the constants in Einst do; a temporary would leave a dangling reference. T
// is named at the call where the arguments alone would not give it, as with a string literal, a
// plain int or a braced list.
template <class T>
Fall fall(const Einst::Schluessel<T>& schluessel, const T& wert, const T& standard,
          std::optional<T> gelesen = std::nullopt) {
    // Without gelesen, the written value itself is expected back. With it, the key's own rule is
    // tested: startVerzoegerungMs is written as 4000 and expected as 1500.
    const T zurueck = gelesen.value_or(wert);
    return {
        schluessel.name, [&schluessel, wert](Einstellungen& e) { e.setze(schluessel, wert); },
        [&schluessel, zurueck](const Einstellungen& e) { EXPECT_EQ(e.lies(schluessel), zurueck); },
        [&schluessel, standard](const Einstellungen& e) {
            EXPECT_EQ(e.lies(schluessel), standard);
        }};
}

// Converts from UTF-8 explicitly, since some values hold umlauts, such as "Ärztin".
Fall text(const Einst::Text& schluessel, const char* wert, const char* standard) {
    return fall<QString>(schluessel, QString::fromUtf8(wert), QString::fromUtf8(standard));
}

// Each row gives the key, the value to write and the default, and a fourth argument only where the
// value read differs from the one written. The first two must never lead to the default: a lost
// write would then pass unnoticed.
std::vector<Fall> alleSchluessel() {
    const Hotkey f8{100, 0, false, "F8"};
    return {
        text(Einst::serverURL, "https://server.example", "http://127.0.0.1:8000"),
        text(Einst::vokabular, "Orvane", ""),
        text(Einst::diktatProfil, "Recht", "Keins"),
        text(Einst::proxyURL, "http://proxy:3128", ""),
        text(Einst::nutzerName, "Anna Berg", ""),
        text(Einst::profilRolle, "Ärztin", ""),
        text(Einst::profilSignatur, "Grüße", ""),
        text(Einst::profilProjekte, "Praxis", ""),
        text(Einst::profilKontakte, "Jonas", ""),
        text(Einst::profilTon, "knapp", ""),
        text(Einst::nutzerProfil, "zwei\nZeilen", ""),
        fall<QString>(Einst::diktatSprache, "fr", Sprache::system().code()),
        text(Einst::soundName, "glas", "bloom"),
        text(Einst::hudFarbe, "#112233", "#4FB4FF"),
        text(Einst::mikrofonUID, "alsa_input.usb-1", ""),
        text(Einst::liveAnzeigeStil, "orb", "pille"),
        text(Einst::agentModell, "agent-m", ""),
        text(Einst::diktatModell, "diktat-m", ""),
        text(Einst::byokAgentModell, "byok-agent-m", ""),
        text(Einst::byokDiktatModell, "byok-diktat-m", ""),
        fall<QString>(Einst::schreibstil, "Stichpunkte", "Normal", "Kurz & knapp"),
        fall<QString>(Einst::hudStil, "nebel", "energie"),
        fall<QString>(Einst::uiSprache, "ja", Sprache::system().code()),
        text(Einst::byokAgentProvider, "groq", ""),
        text(Einst::byokDiktatProvider, "openai", ""),
        text(Einst::byokProviderID, "alt", ""),
        fall<QString>(Einst::cleanupPromptServer, "  Bereinige. ", "", "Bereinige."),
        fall<QString>(Einst::editPromptServer, "Bearbeite.", ""),

        fall(Einst::soundAktiv, false, true),
        fall(Einst::startVerzoegerungAktiv, false, true),
        fall(Einst::diffAnzeigeAktiv, false, true),
        fall(Einst::aiVerlaufAktiv, false, true),
        fall(Einst::auroraAktiv, false, true),
        fall(Einst::livePilleAktiv, false, true),
        fall(Einst::glasEffektAktiv, false, true),
        fall(Einst::dsgvoModus, false, true),
        fall(Einst::lockPerTaste, true, false),
        fall(Einst::zwischenablageModus, true, false),
        fall(Einst::agentDateienAktiv, true, false),
        fall(Einst::agentKalenderAktiv, true, false),
        fall(Einst::agentShortcutsAktiv, true, false),
        fall(Einst::agentMacSteuernAktiv, true, false),
        fall(Einst::agentShellAktiv, true, false),
        fall(Einst::agentVollmacht, true, false),
        fall(Einst::yoloModus, true, false),
        fall(Einst::datenSpendeAktiv, true, false),
        fall(Einst::byokSlotMigrationErledigt, true, false),
        fall(Einst::byokThinkingStufeMigriert, true, false),

        fall<qint64>(Einst::aufnahmeLautstaerke, 35, 0),
        fall<qint64>(Einst::startVerzoegerungMs, 4000, 500, 1500),
        fall(Einst::hudGroesse, 1.25, 1.0),

        fall(Einst::diktatHotkey, f8, Hotkey::diktatStandard()),
        fall(Einst::aktionHotkey, Hotkey::lockStandard(), Hotkey::aktionStandard()),
        fall(Einst::lockHotkey, f8, Hotkey::lockStandard()),
        fall<std::optional<Hotkey>>(Einst::rohtextHotkey, f8, std::nullopt),

        fall<QList<Textbaustein>>(Einst::textbausteine, {{id(1), "Adresse", "adresse", "Weg 1"}},
                                  Textbaustein::standard()),
        fall<QList<Befehl>>(Einst::befehle, {{id(2), "Mail", "mail", "Als Mail", true}},
                            Befehl::standard()),
        fall<QList<PfadAlias>>(Einst::verzeichnisAliase, {{id(3), "Projekte", "~/p"}}, {}),
        fall<QList<MCPServerKonfig>>(Einst::mcpServer, {{id(4), "Dateien", "srv /tmp", true}}, {}),
    };
}

} // namespace

// The file a store holds after every setting was written, byte for byte: settings files
// users already have must read the same, and older versions must read what this one writes.
TEST(Einstellungsschluessel, DateiWieBisher) {
    const QString suite = neueSchluesselSuite();
    QString pfad;
    {
        Einstellungen e(Speicher::oeffne(suite));
        schreibeAlle(e);
        // Asked for while the object still exists; the file itself is opened only after the scope
        // has ended.
        pfad = e.speicher()->dateipfad();
    }
    // Writing to disk goes on apart from the calls to setze, so the file may be missing or old
    // until the writer is done. If the wait fails, the test stops here and compares nothing.
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // Both sides are read as bytes, so order of keys, spacing and escapes count too, not just the
    // values.
    EXPECT_EQ(datei.readAll().toStdString(), liesFixture("einstellungen/alle.json").toStdString());
}

// Each key written to a file-backed store reads back after the store was opened anew from
// its file, and an empty store gives each key's default.
TEST(Einstellungsschluessel, JederSchluesselUeberstehtDieDateiUndHatSeinenStandard) {
    // One table serves all three loops, so the cases written are exactly those checked.
    const auto faelle = alleSchluessel();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A store of its own: reading some keys runs a migration that marks others.
        f.pruefeStandard(Einstellungen(Speicher::imSpeicher()));
    }
    // From here on, all cases share one store. If two settings used the same key, the later write
    // would replace the earlier one and its check below could fail.
    const QString suite = neueSchluesselSuite();
    {
        Einstellungen e(Speicher::oeffne(suite));
        for (const Fall& f : faelle)
            f.schreibe(e);
    }
    // Needed before opening again: without it the new store could read a file that lacks the last
    // writes.
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    // The first object is gone by now, so what is read here has been through the file.
    const Einstellungen wieder(Speicher::oeffne(suite));
    for (const Fall& f : faelle) {
        // Names the key in a failure message; the checks run inside lambdas, whose line numbers
        // are the same for all keys.
        SCOPED_TRACE(f.name);
        f.pruefe(wieder);
    }
}
