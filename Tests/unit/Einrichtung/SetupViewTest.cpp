// The first-run wizard: language step, navigation, Return, the readiness step's probing,
// the name, and what finishing and closing store through the window controller.
#include "Vokami/Einrichtung/SetupView.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeKompositor.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Hilfen/BildVergleich.h"
#include "Vokami/Einrichtung/Erstlauf.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "Vokami/Einrichtung/SetupKontoSchritt.h"
#include "Vokami/Einrichtung/SprachKachel.h"
#include "Vokami/Fenster/FensterController.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/Sprache.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The store, the fake probe, the model and the account are shared by the views a test builds, so a
// test can replace a view and check what the old one left behind. Member order matters: model
// takes pruefung and konto takes the address of nam, so both must be declared before their users,
// which also makes them outlive those users on destruction.
class SetupViewTest : public ::testing::Test {
protected:
    // The language in Texte and the stored interface language are separate settings. Both start as
    // German, so labels and highlighted tile agree unless a test sets them apart.
    SetupViewTest() {
        Texte::setzeSprache(QStringLiteral("de"));
        Einstellungen(speicher).setze(Einst::uiSprache, QStringLiteral("de"));
    }
    // Texte keeps its language beyond the fixture's life. Without the reset, a test that ends in
    // French would hand French labels to the next test in the same process.
    ~SetupViewTest() override { Texte::setzeSprache(QStringLiteral("de")); }

    // Sets the step before the view exists, so the view is built directly on that page and sees no
    // step change. The callback captures the fixture, so the view must not outlive it; the tests
    // hold it in a local variable.
    std::unique_ptr<SetupView> baue(int schritt = 0) {
        model.setzeSchritt(schritt);
        auto v = std::make_unique<SetupView>(model, konto, speicher);
        v->onFertig = [this] { ++fertig; };
        return v;
    }

    // Returns a list instead of a single code, so that no highlighted tile and two highlighted
    // tiles both show up as failures.
    QStringList gewaehlt(const SetupView& v) {
        QStringList codes;
        for (SprachKachel* k : v.kacheln())
            if (k->gewaehlt()) codes << k->code();
        return codes;
    }

    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    std::shared_ptr<FakeRechtepruefung> pruefung = std::make_shared<FakeRechtepruefung>();
    SetupModel model{pruefung};
    QNetworkAccessManager nam;
    // Built on a fake secret store and a loopback URL, so a sign-in started by a test stays on
    // this machine.
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); }, &nam,
                 QStringLiteral("geraet")}};
    // Counts the onFertig calls of the views from baue. It runs on across the views of one test,
    // so a test that expects an exact count per case sets it back to 0 first.
    int fertig = 0;
};

} // namespace

TEST_F(SetupViewTest, SprachwahlSpeichertUndSchaltetAlleTexteUm) {
    Einstellungen(speicher).setze(Einst::uiSprache, QStringLiteral("ja"));
    auto view = baue();
    // The highlight follows the store, not Texte: the labels are still German here, yet ja is the
    // selected tile.
    EXPECT_EQ(gewaehlt(*view), QStringList{"ja"});
    // Must be an ASSERT, because the next line indexes into the list.
    ASSERT_EQ(view->kacheln().size(), 6);
    EXPECT_EQ(view->kacheln()[0]->text(), QStringLiteral("Deutsch"));

    Texte::setzeSprache(QStringLiteral("ja"));
    for (SprachKachel* k : view->kacheln())
        if (k->code() == "fr") k->click();
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::uiSprache), "fr");
    EXPECT_EQ(Texte::sprache(), "fr");
    // Picking a tile switches the language but does not move the wizard on.
    EXPECT_EQ(model.schritt(), 0);
    EXPECT_EQ(gewaehlt(*view), QStringList{"fr"});
    EXPECT_EQ(view->seitenTitel()->text(), Texte::text("setup.sprache.titel"));
    EXPECT_EQ(view->weiterKnopf()->text(), QStringLiteral("Suivant"));
    // Every page is built anew: the readiness page too.
    EXPECT_EQ(view->rechtZeilen()[0]->titelZeile()->text(), QStringLiteral("Microphone"));

    Einstellungen(speicher).setze(Einst::uiSprache, QStringLiteral("xx"));
    auto unbekannt = baue();
    // A stored code without a tile leaves the page with no highlight; the view does not fall back
    // to another language.
    EXPECT_TRUE(gewaehlt(*unbekannt).isEmpty());
}

// The language picked in the wizard is also the dictation language, also when the pick
// changes, unless a dictation language of one's own was stored before the wizard opened.
TEST_F(SetupViewTest, SprachwahlWirdDiktatspracheOhneEigeneWahl) {
    const auto waehle = [](SetupView& view, const QString& code) {
        for (SprachKachel* k : view.kacheln())
            if (k->code() == code) k->click();
    };
    auto view = baue();
    waehle(*view, QStringLiteral("en"));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatSprache), QStringLiteral("en"));
    // The first pick has already stored en as the dictation language. The second must still
    // replace it, so a value the wizard wrote itself may not count as the user's own choice.
    waehle(*view, QStringLiteral("ja"));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatSprache), QStringLiteral("ja"));

    Einstellungen(speicher).setze(Einst::diktatSprache, QStringLiteral("es"));
    // This view finds es already stored when it is built, so picking fr changes the interface
    // language and leaves dictation at es.
    auto eigene = baue();
    waehle(*eigene, QStringLiteral("fr"));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::uiSprache), QStringLiteral("fr"));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatSprache), QStringLiteral("es"));
}

// Next on the language step takes the highlighted tile as chosen, even untouched: the
// interface language is stored, and the dictation language the one nobody chose would be (on
// this machine, whose desktop speaks one of the six, the same).
TEST_F(SetupViewTest, WeiterNimmtDieVorgewaehlteSprache) {
    // The optionals keep a missing key apart from a stored value, both in the starting state and
    // in the expected result.
    struct Fall {
        std::optional<QString> oberflaeche; // stored before the wizard; none: the system's
        std::optional<QString> diktat;      // stored before the wizard
        std::optional<QString> oberflaecheDanach, diktatDanach; // none: not stored
    };
    // Read from the machine, so the first row follows its locale: on a French desktop both
    // expected values are fr.
    const QString system = Sprache::system().code();
    // The last row has no tile to take: xx stays stored as it was, and no dictation language is
    // written.
    const Fall faelle[] = {
        {std::nullopt, std::nullopt, system, system},
        {"fr", std::nullopt, "fr", "fr"},
        {"ja", "es", "ja", "es"},
        {"xx", std::nullopt, "xx", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.oberflaeche.value_or("-").toStdString());
        // The fixture's store already holds de, so each row needs an empty one. It has to be
        // replaced before baue, which passes the current pointer to the view.
        speicher = Speicher::imSpeicher();
        if (f.oberflaeche) Einstellungen(speicher).setze(Einst::uiSprache, *f.oberflaeche);
        if (f.diktat) Einstellungen(speicher).setze(Einst::diktatSprache, *f.diktat);
        auto view = baue();
        view->weiterKnopf()->click();
        EXPECT_EQ(model.schritt(), 1);
        const Einstellungen e(speicher);
        // lies gives a plain string whether or not the key exists, so gesetzt is asked first and a
        // missing key becomes nullopt.
        EXPECT_EQ(e.gesetzt(Einst::uiSprache) ? std::optional(e.lies(Einst::uiSprache))
                                              : std::nullopt,
                  f.oberflaecheDanach);
        EXPECT_EQ(e.gesetzt(Einst::diktatSprache) ? std::optional(e.lies(Einst::diktatSprache))
                                                  : std::nullopt,
                  f.diktatDanach);
    }
}

TEST_F(SetupViewTest, KnoepfeUndReturnJeSchritt) {
    struct Fall {
        int schritt;
        bool zurueck, weiter, fertig;
        int seite; // 0 language, 1 readiness, 2 account
        int nachReturn;
        int fertigAufrufe;
    };
    // Step 5 lies past the last page: the view shows the account page for it, while the model
    // keeps the number 5, also after Return.
    constexpr Fall faelle[] = {
        {0, false, true, false, 0, 1, 0},
        {1, true, true, false, 1, 2, 0},
        {2, true, false, true, 2, 2, 1},
        {5, true, false, true, 2, 5, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schritt);
        fertig = 0;
        auto view = baue(f.schritt);
        // The view is never shown, so isVisible would be false for each button. isVisibleTo tells
        // whether the button would appear if the view did.
        EXPECT_EQ(view->zurueckKnopf()->isVisibleTo(view.get()), f.zurueck);
        EXPECT_EQ(view->weiterKnopf()->isVisibleTo(view.get()), f.weiter);
        EXPECT_EQ(view->fertigKnopf()->isVisibleTo(view.get()), f.fertig);
        // kontoSchritt is null away from the account page, so callers have to be on that page
        // before they use it.
        EXPECT_EQ(view->kontoSchritt() != nullptr, f.seite == 2);
        if (f.seite < 2) {
            EXPECT_EQ(view->seitenTitel()->text(),
                      Texte::text(f.seite == 0 ? "setup.sprache.titel" : "setup.rechte.titel"));
        }
        // Return goes to the view itself. On steps 0 and 1 it acts like Next, so 0 becomes 1; on
        // the account page it calls onFertig and leaves the step alone.
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_EQ(model.schritt(), f.nachReturn);
        EXPECT_EQ(fertig, f.fertigAufrufe);
    }

    // Return in the name field finishes; in the sign-in form it signs in instead.
    fertig = 0;
    auto view = baue(2);
    view->kontoSchritt()->nameFeld()->setFocus();
    QTest::keyClick(view->kontoSchritt()->nameFeld(), Qt::Key_Return);
    EXPECT_EQ(fertig, 1);
    QLineEdit* email = view->kontoSchritt()->formular()->emailFeld();
    email->setFocus();
    QTest::keyClick(email, Qt::Key_Return);
    // Still 1 from the name field: Return in the e-mail field must not reach the wizard's finish
    // as well.
    EXPECT_EQ(fertig, 1);
}

TEST_F(SetupViewTest, RechteSchrittPrueftBeimErscheinen) {
    auto view = baue(1);
    // grab paints the view without showing it, so a probe hidden in the paint code would be
    // counted below.
    view->grab();
    EXPECT_EQ(pruefung->pruefungen, 0) << "building and painting probe nothing";
    // The model is already on step 1, so it goes to 0 first to make the next call a real change.
    // baue's own setzeSchritt(1) ran before the view existed and probed nothing.
    model.setzeSchritt(0);
    model.setzeSchritt(1);
    EXPECT_EQ(pruefung->pruefungen, 1);
    // Nothing available: three rows without a check, and Next still moves on.
    for (RechtZeile* z : view->rechtZeilen())
        EXPECT_FALSE(z->zeile().ok);
    view->weiterKnopf()->click();
    EXPECT_EQ(model.schritt(), 2);
    view->zurueckKnopf()->click();
    // One probe from entering step 1 above and one from coming back to it; moving on to the
    // account step added none.
    EXPECT_EQ(pruefung->pruefungen, 2);

    pruefung->befund = FakeRechtepruefung::allesDa();
    // Everything is present but the microphone is muted, the case in which its row offers a button
    // that can fix it directly.
    pruefung->befund.quelle->stumm = true;
    model.rechte().aktualisiere();
    RechtZeile* mikro = view->rechtZeilen()[0];
    ASSERT_TRUE(mikro->aktionsKnopf()->isVisibleTo(view.get()));
    mikro->aktionsKnopf()->click();
    EXPECT_EQ(pruefung->stummAufgehoben, 1);
    // The test does not refresh the model after the click, so the button's action has to bring the
    // row up to date itself.
    EXPECT_TRUE(mikro->zeile().ok);
}

TEST_F(SetupViewTest, NameWirdBeiJederEingabeGespeichert) {
    Einstellungen(speicher).setze(Einst::nutzerName, QStringLiteral("Ada"));
    auto view = baue(2);
    QLineEdit* name = view->kontoSchritt()->nameFeld();
    EXPECT_EQ(name->text(), "Ada");
    name->clear();
    // Typed key by key, with a space at each end: the name is stored as typed, without trimming.
    QTest::keyClicks(name, QStringLiteral(" Bo "));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::nutzerName), " Bo ");
    EXPECT_EQ(fertig, 0);
    // Going back and on again builds the page anew with the stored name.
    view->zurueckKnopf()->click();
    view->weiterKnopf()->click();
    EXPECT_EQ(view->kontoSchritt()->nameFeld()->text(), " Bo ");
    EXPECT_TRUE(view->kontoSchritt()->zeigtFormular());
}

TEST_F(SetupViewTest, FertigSetztBeideFlagsSchliessenKeines) {
    FensterController controller({}, nullptr, speicher, std::make_shared<FakeKompositor>(false));
    Erstlauf::registriere(controller, konto, speicher, pruefung);
    // Reads both flags from the store at each call, so the same lambda serves the checks before
    // and after finishing.
    const auto flags = [&] {
        return std::pair(speicher->boolWert("setupErledigt"),
                         speicher->boolWert("onboardingErledigt"));
    };

    ASSERT_TRUE(controller.zeige(FensterController::Fenster::setup));
    auto* wizard = qobject_cast<SetupView*>(controller.fenster(FensterController::Fenster::setup));
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->windowTitle(), "vokami");
    wizard->close();
    EXPECT_EQ(flags(), std::pair(false, false));
    EXPECT_FALSE(Erstlauf::erledigt(*speicher));

    // Shown again, it is the same window on the step where the user left it.
    wizard->weiterKnopf()->click();
    // Two clicks on the closed window take it from the language step to the account step. The
    // finish button checked below is visible only if zeigeSetup keeps that step.
    wizard->weiterKnopf()->click();
    controller.zeigeSetup();
    EXPECT_EQ(controller.fenster(FensterController::Fenster::setup), wizard);
    ASSERT_TRUE(wizard->isVisible());
    ASSERT_TRUE(wizard->fertigKnopf()->isVisible());
    wizard->fertigKnopf()->click();
    EXPECT_EQ(flags(), std::pair(true, true));
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(Erstlauf::erledigt(*speicher));

    // The permission window probes before each showing and sets only its own flag.
    auto anderer = Speicher::imSpeicher();
    // A second store, because both flags are already true in the first and would hide a flag that
    // was not set.
    FensterController zweiter({}, nullptr, anderer, std::make_shared<FakeKompositor>(false));
    Erstlauf::registriere(zweiter, konto, anderer, pruefung);
    // The fake is shared with the first controller, so its count is compared with this starting
    // value and not with 0.
    const int vorher = pruefung->pruefungen;
    zweiter.zeigeOnboarding();
    EXPECT_GE(pruefung->pruefungen, vorher + 1);
    auto* rechte =
        qobject_cast<OnboardingView*>(zweiter.fenster(FensterController::Fenster::onboarding));
    ASSERT_NE(rechte, nullptr);
    EXPECT_EQ(rechte->windowTitle(), Texte::text("fenster.einrichtung"));
    rechte->fertigKnopf()->click();
    EXPECT_TRUE(anderer->boolWert("onboardingErledigt"));
    EXPECT_FALSE(anderer->boolWert("setupErledigt"));
    // The onboarding flag alone is enough for erledigt; the setup flag is still false here.
    EXPECT_TRUE(Erstlauf::erledigt(*anderer));
}

TEST_F(SetupViewTest, Bilder) {
    for (const char* sprache : {"de", "ja"}) {
        // Both settings are needed for a consistent picture: the store decides the highlighted
        // tile, Texte the labels.
        Einstellungen(speicher).setze(Einst::uiSprache, QString::fromLatin1(sprache));
        Texte::setzeSprache(QString::fromLatin1(sprache));
        for (int schritt = 0; schritt < 3; ++schritt) {
            SCOPED_TRACE(std::string(sprache) + " " + std::to_string(schritt));
            auto view = baue(schritt);
            // Language and step make up the picture's name, for example setup-ja-2 for the
            // Japanese account page.
            const QString name = QStringLiteral("setup-%1-%2").arg(sprache).arg(schritt);
            const auto e = BildVergleich::pruefe(view->grab().toImage(), name);
            EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
        }
    }
    Texte::setzeSprache(QStringLiteral("de"));
    // Nothing found on this desktop: every row open, with the fixes that exist.
    pruefung->befund = Systembefund{};
    pruefung->befund.toneinstellungen = true;
    OnboardingModel leer(pruefung);
    OnboardingView rechte(leer, false);
    // The view is built first and the model refreshed afterwards, so the picture shows results
    // that reached an existing view.
    leer.aktualisiere();
    rechte.adjustSize();
    EXPECT_EQ(rechte.width(), OnboardingView::breite);
    const auto e = BildVergleich::pruefe(rechte.grab().toImage(), "onboarding-nichts");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}
