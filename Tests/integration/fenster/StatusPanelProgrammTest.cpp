// The status panel of the real program as a user reaches it: from the tray icon and from
// a second start of the program. Its switches write the settings file, its copy button
// fills the clipboard, and its quit button ends the program cleanly. A second start answers
// in the interface language.
#include "EchtesProgramm.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xclip.h"
#include "Hilfen/Xdotool.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

namespace {

class StatusPanel : public EchtesProgramm {};

} // namespace

TEST_F(StatusPanel, SchalterKopierenZweiterStartUndBeenden) {
    VerlaufStore verlauf(vorlage);
    verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("Ältere Notiz"));
    verlauf.hinzufuegen(QStringLiteral("Diktat"), QStringLiteral("Grüße aus dem Verlauf"));
    verlauf.warteAufSicherung();
    starte();

    Fenster panel = oeffneStatusPanel();
    ASSERT_NE(panel.id, 0u);
    pruefeEingabe(panel);

    // The switches: mode and look, each written at once.
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::fast));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), false));
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::solide));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("glasEffektAktiv"), false));
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::dsgvo));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), true));

    // The newest result's copy button.
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::kopieren0));
    EXPECT_TRUE(warteBis([] { return Xclip::lies() == "Grüße aus dem Verlauf"; }, frist))
        << Xclip::lies().toStdString();

    // A second click on the icon closes the panel.
    const Fenster icon = trayIcon();
    ASSERT_NO_FATAL_FAILURE(
        klicke(icon, QRectF(QPointF(), QSizeF(icon.geometrie.size())).center()));
    EXPECT_TRUE(warteBisWeg(&istStatusPanel)) << logText().toStdString();

    // Starting the program again while it runs opens the panel; the second start ends.
    const VokamiProzess::Ausgang zweiter = vokami.starteNochmal();
    EXPECT_EQ(zweiter.code, 1) << zweiter.fehlerausgabe.toStdString();
    panel = warteAufFenster(&istStatusPanel);
    ASSERT_NE(panel.id, 0u) << logText().toStdString();
    pruefeEingabe(panel);

    // Quit: the program ends through its event loop, cleanly.
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::beenden));
    const std::optional<int> status = vokami.warteAufEnde(60000);
    ASSERT_TRUE(status.has_value()) << logText().toStdString();
    EXPECT_EQ(*status, 0) << logText().toStdString();
}

// A second start answers in the interface language the settings hold, not in German.
TEST_F(StatusPanel, ZweiterStartAntwortetInDerOberflaechensprache) {
    Einstellungen(vorlage).setze(Einst::uiSprache, QStringLiteral("ja"));
    starte();
    const VokamiProzess::Ausgang zweiter = vokami.starteNochmal();
    EXPECT_EQ(zweiter.code, 1) << zweiter.fehlerausgabe.toStdString();
    Texte::setzeSprache(QStringLiteral("ja"));
    EXPECT_TRUE(zweiter.fehlerausgabe.contains(Texte::text(QStringLiteral("start.laeuftPanel"))))
        << zweiter.fehlerausgabe.toStdString();
    EXPECT_TRUE(warteAufFenster(&istStatusPanel).id != 0) << logText().toStdString();
    beendeSauber();
}

// The tray icon's context menu reaches the windows, not only Quit: its fourth entry, chosen
// with the keyboard, opens the settings window.
TEST_F(StatusPanel, TrayMenueOeffnetEinstellungen) {
    starte();
    const Fenster icon = trayIcon();
    ASSERT_NE(icon.id, 0u);
    ASSERT_NO_FATAL_FAILURE(
        klicke(icon, QRectF(QPointF(), QSizeF(icon.geometrie.size())).center(), 3));
    // History, achievements, cheat sheet, settings.
    ASSERT_TRUE(warteBis(
        [&] {
            const QList<Fenster> alle = fenster();
            return std::any_of(alle.begin(), alle.end(), [](const Fenster& f) {
                return f.ohneFensterManager && !istTrayIcon(f) && !istStatusPanel(f);
            });
        },
        frist))
        << "kein Menü\n"
        << logText().toStdString();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Xdotool::taste({QStringLiteral("Down")}));
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));
    EXPECT_NE(warteAufFenster(&istEinstellungen).id, 0u) << logText().toStdString();
    beendeSauber();
}
