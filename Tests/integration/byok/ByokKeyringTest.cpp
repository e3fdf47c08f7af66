/*
 * Types an API key into the settings card, saves it and deletes it again, with a keyring running
 * on a D-Bus session the test starts itself. The key travels from the input field through the card
 * into the installed secret store, and a separate command-line process in the same session
 * environment looks it up from outside. The session and its keyring are started before the store
 * is installed, and the store is taken out again after the card and view are gone.
 */
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/AngemeldetesKonto.h"
#include "Hilfen/DbusSitzung.h"
#include "Plattform/Schluessel/SecretServiceSpeicher.h"
#include "Vokami/Einstellungsfenster/ByokKarte.h"
#include "Vokami/Einstellungsfenster/SchluesselFeld.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What secret-tool, a separate client of the same keyring, finds for the account.
QString secretTool(const DbusSitzung& sitzung, const QString& konto, int* code = nullptr) {
    QProcess p;
    p.setProcessEnvironment(sitzung.umgebung());
    p.start(QStringLiteral("secret-tool"),
            {QStringLiteral("lookup"), QStringLiteral("service"),
             QString::fromLatin1(SchluesselTresor::dienst), QStringLiteral("account"), konto});
    // A timeout or a failed start returns a text that matches neither the key nor an empty result,
    // so both lookups in the test fail visibly.
    if (!p.waitForFinished(10000)) return QStringLiteral("<zeitüberschreitung>");
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ByokKeyring, SpeichernUndLoeschenErreichenDenSchluesselbund) {
    Texte::setzeSprache(QStringLiteral("de"));
    DbusSitzung sitzung;
    ASSERT_TRUE(sitzung.laeuft());
    ASSERT_TRUE(sitzung.starteSchluesselbund());
    SchluesselTresor::installiere(erzeugeGeheimnisSpeicher());

    const auto angemeldet = angemeldetesKonto();
    Konto& konto = *angemeldet;
    SettingsModel model(Speicher::imSpeicher(), nullptr, [] { return false; });
    {
        SettingsView view(model, konto, [] {}, {});
        ByokKarte karte(view.kontext());
        karte.show();
        ASSERT_TRUE(konto.eingeloggt());
        const ByokKarte::Zeile* openai = nullptr;
        for (const auto& z : karte.zeilen())
            if (z.id == QStringLiteral("openai")) openai = &z;
        ASSERT_NE(openai, nullptr);

        openai->kopf->click();
        openai->feld->setFocus();
        QTest::keyClicks(openai->feld, QStringLiteral("sk-keyring-7"));
        openai->speichern->click();
        // Runs the event loop for up to ten seconds, so the keyring's answer may arrive after the
        // click has returned.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view.kontext().hatSchluessel(QStringLiteral("openai")); }, 10000));
        EXPECT_EQ(secretTool(sitzung, QStringLiteral("openai")), QStringLiteral("sk-keyring-7"));
        EXPECT_TRUE(openai->feld->text().isEmpty());

        openai->loeschen->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !view.kontext().hatSchluessel(QStringLiteral("openai")); }, 10000));
        int code = 0;
        // A lookup without a match prints nothing; the exit code confirms that no entry was found.
        EXPECT_EQ(secretTool(sitzung, QStringLiteral("openai"), &code), QString());
        EXPECT_NE(code, 0);
    }
    SchluesselTresor::installiere(nullptr);
}

} // namespace
