// The manual and the permission window of the real program, opened from the status
// panel's buttons: the manual's sidebar takes real clicks and shows the chosen section;
// the permission window finishes with a click and with Return, and the click is stored.
#include "EchtesProgramm.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Panels/HandbuchMaler.h"
#include "Vokami/Panels/HandbuchView.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Texte.h"

namespace {

class HandbuchUndRechte : public EchtesProgramm {
protected:
    static std::function<bool(const Fenster&)> titel(const char* schluessel) {
        const QString t = Texte::text(QString::fromLatin1(schluessel));
        return [t](const Fenster& f) { return !f.ohneFensterManager && f.titel == t; };
    }
};

} // namespace

TEST_F(HandbuchUndRechte, AbschnitteWaehlenUndRechteAbschliessen) {
    starte();

    // The manual: each chosen section replaces the text on the right; choosing the first
    // again brings back exactly what it showed.
    Fenster status = oeffneStatusPanel();
    ASSERT_NE(status.id, 0u);
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(status, StatusPanelZiel::handbuch));
    const Fenster handbuch = warteAufFenster(titel("fenster.handbuch"));
    ASSERT_NE(handbuch.id, 0u) << logText().toStdString();
    pruefeEingabe(handbuch);
    HandbuchView kopie(Handbuch::abschnitte(Texte::sprache()), 0, vorlage);
    richteKopieEin(kopie, handbuch);
    const int links = int(HandbuchMaler::seitenleiste);
    const QRect text(links, 0, handbuch.geometrie.width() - links, handbuch.geometrie.height());
    const QImage erster = warteAufRuhe(handbuch, text);
    for (int abschnitt : {2, 1}) {
        SCOPED_TRACE(abschnitt);
        const QImage vorher = bild(handbuch, text);
        ASSERT_NO_FATAL_FAILURE(klicke(handbuch, kopie.zeile(abschnitt).center()));
        EXPECT_TRUE(warteAufAnderesBild(handbuch, text, vorher));
        EXPECT_NE(bild(handbuch, text), erster);
    }
    ASSERT_NO_FATAL_FAILURE(klicke(handbuch, kopie.zeile(0).center()));
    EXPECT_TRUE(warteBis([&] { return bild(handbuch, text) == erster; }, frist));

    // The permission window: its finish button stores that it was seen and closes it.
    status = oeffneStatusPanel();
    ASSERT_NE(status.id, 0u);
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(status, StatusPanelZiel::einrichtung));
    const auto istRechte = titel("fenster.einrichtung");
    Fenster rechte = warteAufFenster(istRechte);
    ASSERT_NE(rechte.id, 0u) << logText().toStdString();
    pruefeEingabe(rechte);
    EXPECT_TRUE(einstellung(QStringLiteral("onboardingErledigt")).isUndefined());
    OnboardingModel model(std::make_shared<FakeRechtepruefung>());
    OnboardingView rechteKopie(model, false);
    richteKopieEin(rechteKopie, rechte);
    ASSERT_NO_FATAL_FAILURE(klickeUnten(rechte, &rechteKopie, rechteKopie.fertigKnopf()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("onboardingErledigt"), true));
    EXPECT_TRUE(warteBisWeg(istRechte));

    // Opened again, Return finishes it as well.
    status = oeffneStatusPanel();
    ASSERT_NE(status.id, 0u);
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(status, StatusPanelZiel::einrichtung));
    rechte = warteAufFenster(istRechte);
    ASSERT_NE(rechte.id, 0u);
    ASSERT_TRUE(warteBis([&] { return X11Test::fokus() == rechte.id; }, frist));
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));
    EXPECT_TRUE(warteBisWeg(istRechte)) << logText().toStdString();

    beendeSauber();
}
