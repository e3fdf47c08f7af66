#include "VokamiCore/Einstellungen/Einstellungen.h"

#include "Hilfen/Fixture.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QUuid id(int n) {
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Every setting written once with a value that is not its default.
void schreibeAlle(Einstellungen& e) {
    e.setzeServerURL("https://server.example");
    e.setzeVokabular("Orvane, Kestrel");
    e.setzeDiktatProfil("Recht");
    e.setzeProxyURL("http://proxy:3128");
    e.setzeNutzerName("Anna Berg");
    e.setzeProfilRolle("Ärztin");
    e.setzeProfilSignatur("Grüße, Anna");
    e.setzeProfilProjekte("Praxis");
    e.setzeProfilKontakte("Jonas");
    e.setzeProfilTon("knapp");
    e.setzeNutzerProfil("mag kurze Mails\nzweite Zeile");
    e.setzeDiktatSprache("fr");
    e.setzeSoundName("glas");
    e.setzeHudFarbe("#112233");
    e.setzeMikrofonUID("alsa_input.usb-1");
    e.setzeLiveAnzeigeStil("orb");
    e.setzeAgentModell("agent-m");
    e.setzeDiktatModell("diktat-m");
    e.setzeByokAgentModell("byok-agent-m");
    e.setzeByokDiktatModell("byok-diktat-m");
    e.setzeSchreibstil("Stichpunkte");
    e.setzeHudStil("nebel");
    e.setzeUiSprache("ja");
    e.setzeByokAgentProvider("groq");
    e.setzeByokDiktatProvider("openai");
    e.setzeServerCleanupPrompt("  Bereinige.  ");
    e.setzeServerEditPrompt("Bearbeite.\n");

    e.setzeSoundAktiv(false);
    e.setzeStartVerzoegerungAktiv(false);
    e.setzeDiffAnzeigeAktiv(false);
    e.setzeAiVerlaufAktiv(false);
    e.setzeAuroraAktiv(false);
    e.setzeLivePilleAktiv(false);
    e.setzeGlasEffektAktiv(false);
    e.setzeDsgvoModus(false);
    e.setzeLockPerTaste(true);
    e.setzeZwischenablageModus(true);
    e.setzeAgentDateienAktiv(true);
    e.setzeAgentKalenderAktiv(true);
    e.setzeAgentShortcutsAktiv(true);
    e.setzeAgentMacSteuernAktiv(true);
    e.setzeAgentShellAktiv(true);
    e.setzeAgentVollmacht(true);
    e.setzeYoloModus(true);
    e.setzeDatenSpendeAktiv(true);

    e.setzeAufnahmeLautstaerke(35);
    e.setzeStartVerzoegerungMs(4000);
    e.setzeHudGroesse(1.25);

    e.setzeDiktatHotkey(Hotkey{100, 0, false, "F8"});
    e.setzeAktionHotkey(Hotkey::lockStandard());
    e.setzeLockHotkey(Hotkey{37, 0x120000, false, "⌘⇧L"});
    e.setzeRohtextHotkey(Hotkey{101, 0, false, "F9"});

    e.setzeTextbausteine({{id(1), "Adresse", "adresse", "Weg 1\n12345 Ort"}});
    e.setzeBefehle({{id(2), "Mail", "mail, e-mail", "Als Mail", true},
                    {id(3), "Kurz", "kürzer", "Kürze", false}});
    e.setzeVerzeichnisAliase({{id(4), "Projekte", "~/p"}});
    e.setzeMcpServer({{id(5), "Dateien", "srv /tmp", true}});
    e.setzeThinkingStufe("hoch", "groq", "llama");
}

} // namespace

// The file a store holds after every setting was written, byte for byte: settings files
// users already have must read the same, and older versions must read what this one writes.
TEST(Einstellungsschluessel, DateiWieBisher) {
    const QString suite = QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128);
    QString pfad;
    {
        Einstellungen e(Speicher::oeffne(suite));
        schreibeAlle(e);
        pfad = e.speicher()->dateipfad();
    }
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll().toStdString(), liesFixture("einstellungen/alle.json").toStdString());
}
