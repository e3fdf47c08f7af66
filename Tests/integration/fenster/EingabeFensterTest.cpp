// Every window the program builds takes pointer input, except the overlays, which must
// let every click through to what lies below. A window that inherits
// WA_TransparentForMouseEvents gets Qt::WindowTransparentForInput from Qt, and the X
// server then sends it no click and no key at all.
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeKompositor.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Hilfen/Warten.h"
#include "Vokami/Agent/BestaetigungPanel.h"
#include "Vokami/Einrichtung/Erstlauf.h"
#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Fenster/FensterController.h"
#include "Vokami/Konto/LoginFenster.h"
#include "Vokami/Koordinator/Trayicon.h"
#include "Vokami/Overlays/Diff/DiffBoxView.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/HUD/HUDView.h"
#include "Vokami/Panels/CheatSheetController.h"
#include "Vokami/Panels/ErfolgeController.h"
#include "Vokami/Panels/GlasVerlaufController.h"
#include "Vokami/Panels/HandbuchView.h"
#include "Vokami/Panels/SchwebePanel.h"
#include "Vokami/Panels/SchwebePanels.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Takes no input, as Qt will tell the window system once the window exists.
bool durchlaessig(const QWidget* w) {
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return true;
    if (w->windowFlags().testFlag(Qt::WindowTransparentForInput)) return true;
    const QWindow* fenster = w->windowHandle();
    return fenster && fenster->flags().testFlag(Qt::WindowTransparentForInput);
}

class EingabeFenster : public ::testing::Test {
protected:
    EingabeFenster() {
        Texte::setzeSprache(QStringLiteral("de"));
        SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
    }
    ~EingabeFenster() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        SchluesselTresor::installiere(nullptr);
    }

    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    std::shared_ptr<const Kompositor> kompositor = std::make_shared<FakeKompositor>(false);
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
};

} // namespace

TEST_F(EingabeFenster, NurOverlaysLassenKlicksDurch) {
    // The ordinary windows as the program registers them with the window controller.
    FensterController controller({}, nullptr, speicher, kompositor);
    SettingsModel model(speicher, nullptr, [] { return false; });
    EinstellungsFenster::verdrahteHotkeyAufnahme(controller, model);
    controller.registriere(FensterController::Fenster::einstellungen,
                           EinstellungsFenster::bauplan(model, konto, [] {}, {}));
    Erstlauf::registriere(controller, konto, speicher, std::make_shared<FakeRechtepruefung>());
    controller.registriere(FensterController::Fenster::handbuch,
                           {.baue = [this]() -> std::unique_ptr<QWidget> {
                               return std::make_unique<HandbuchView>(
                                   Handbuch::abschnitte(Texte::sprache()), 0, speicher);
                           }});
    const Einstellungen einst(speicher);
    controller.registriere(FensterController::Fenster::login, {.baue = [&] {
                               return std::make_unique<LoginFenster>(konto, einst, *kompositor);
                           }});
    for (auto art : {FensterController::Fenster::setup, FensterController::Fenster::einstellungen,
                     FensterController::Fenster::onboarding, FensterController::Fenster::login,
                     FensterController::Fenster::handbuch})
        ASSERT_TRUE(controller.zeige(art)) << int(art);

    // The floating panels, the status panel from the tray and the confirmation card.
    VerlaufStore verlauf(speicher);
    StatistikSpeicher statistik(speicher, StatistikSpeicher::Rolle::anzeige);
    SchwebePanels panels({&verlauf, &statistik, speicher, kompositor, nullptr, nullptr});
    panels.verlauf().zeige();
    panels.erfolge().zeige();
    panels.cheat().zeige();
    Trayicon tray;
    tray.baueStatusPanel = [&] {
        return std::make_unique<StatusPanelView>(verlauf, statistik, AppZustand::idle,
                                                 QStringLiteral("⌃"), QStringLiteral("⌃"),
                                                 speicher);
    };
    tray.oeffnePanel();
    ASSERT_NE(tray.panel(), nullptr);
    BestaetigungPanel bestaetigung(Bestaetigungsfrage(QStringLiteral("Datei löschen?")));
    bestaetigung.show();

    // The overlays, which must stay out of the way of every click.
    HUDModel hud;
    HUDView hudFenster(hud, kompositor);
    DiffBoxView diffBox(kompositor);
    hudFenster.show();
    diffBox.show();
    QCoreApplication::processEvents();

    int geprueft = 0;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        SCOPED_TRACE(w->metaObject()->className());
        const bool overlay = w == &hudFenster || w == &diffBox;
        EXPECT_EQ(durchlaessig(w), overlay);
        ++geprueft;
    }
    // Five ordinary windows, three floating panels, the status panel, the card, two overlays.
    EXPECT_EQ(geprueft, 12);
}
