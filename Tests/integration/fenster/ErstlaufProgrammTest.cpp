// The first-run wizard as the real program shows it at its first start, walked through
// with real X input: a language tile, Next, a typed name and Return, each checked in the
// settings file; finishing closes the wizard.
#include "EchtesProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einrichtung/SetupKontoSchritt.h"
#include "Vokami/Einrichtung/SetupView.h"
#include "Vokami/Einrichtung/SprachKachel.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

namespace {

class Erstlauf : public EchtesProgramm {
protected:
    static bool istAssistent(const Fenster& f) {
        return !f.ohneFensterManager && f.geometrie.size() == SetupView::groesse;
    }
};

} // namespace

TEST_F(Erstlauf, AssistentMitEchterEingabeBisZumEnde) {
    vokami.mitErstlauf();
    starte();
    const Fenster assistent = warteAufFenster(&istAssistent);
    ASSERT_NE(assistent.id, 0u) << logText().toStdString();
    pruefeEingabe(assistent);

    SetupModel model(std::make_shared<FakeRechtepruefung>());
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
    SetupView kopie(model, konto, vorlage);
    richteKopieEin(kopie, assistent);

    // A language tile: stored, the wizard speaks it, and it is the dictation language.
    SprachKachel* englisch = nullptr;
    for (SprachKachel* k : kopie.kacheln())
        if (k->code() == QStringLiteral("en")) englisch = k;
    ASSERT_NE(englisch, nullptr);
    QImage vorher = warteAufRuhe(assistent);
    ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, englisch));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("uiSprache"), QStringLiteral("en")));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("sprache"), QStringLiteral("en")))
        << einstellung(QStringLiteral("sprache")).toString().toStdString();
    EXPECT_TRUE(warteAufAnderesBild(assistent, {}, vorher));
    kopie.waehleSprache(QStringLiteral("en"));
    richteKopieEin(kopie, assistent);

    // Next, twice, to the account step; the copy follows.
    for (int schritt = 1; schritt <= 2; ++schritt) {
        SCOPED_TRACE(schritt);
        // Each step has a title of its own.
        ASSERT_NE(kopie.seitenTitel(), nullptr);
        const QRect titel(0, kopie.seitenTitel()->mapTo(&kopie, QPoint()).y(),
                          SetupView::groesse.width(), kopie.seitenTitel()->height());
        vorher = warteAufRuhe(assistent, titel);
        ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, kopie.weiterKnopf()));
        EXPECT_TRUE(warteAufAnderesBild(assistent, titel, vorher));
        kopie.weiterKnopf()->click();
        richteKopieEin(kopie, assistent);
    }
    ASSERT_NE(kopie.kontoSchritt(), nullptr);

    // The name is stored as it is typed; Return finishes the wizard.
    ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, kopie.kontoSchritt()->nameFeld()));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("Ada")));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("nutzerName"), QStringLiteral("Ada")))
        << einstellung(QStringLiteral("nutzerName")).toString().toStdString();
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("setupErledigt"), true));
    EXPECT_TRUE(warteBisWeg(&istAssistent)) << logText().toStdString();

    beendeSauber();
}
