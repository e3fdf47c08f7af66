// The wizard's account page against the loopback backend: signing in shows the address
// and the sign-out link; signing out brings the form back with the password emptied. A
// keyring that refuses the token is named on the page and in the settings' account card.
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Vokami/Einrichtung/SetupKontoSchritt.h"
#include "Vokami/Einrichtung/SetupView.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/LadeKnopf.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

// Both tests sign in over HTTP to a local backend holding one account, with a fake store standing
// in for the keyring. Input goes through the form's own widgets, and because the answer comes over
// the network, each sign-in click is followed by a wait that runs the event loop until the form is
// idle. The account object is the shared state: the wizard page, and in the second test the
// settings card too, must follow its sign-in and sign-out. Models and account are declared before
// the views built on them, so the views are destroyed first.
TEST(KontoSchritt, AnmeldenAbmeldenUndFehler) {
    Texte::setzeSprache(QStringLiteral("de"));
    BackendGegenstelle backend;
    backend.konten.insert("ada@example.org", "geheim");
    QNetworkAccessManager nam;
    // The address is passed as a callable that captures the backend by reference, and the network
    // manager as a pointer, so both are declared before the account.
    Konto konto({std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [&] { return QUrl(backend.http().basis()); }, &nam, QStringLiteral("geraet")});
    SetupModel model(std::make_shared<FakeRechtepruefung>());
    model.setzeSchritt(2);
    int fertig = 0;
    SetupView view(model, konto, Speicher::imSpeicher());
    // Counts how often the wizard reports being finished: it has to stay at 0 through sign-in and
    // reach 1 with the click on the finish button.
    view.onFertig = [&] { ++fertig; };
    SetupKontoSchritt* schritt = view.kontoSchritt();
    ASSERT_NE(schritt, nullptr);
    AnmeldeFormular* form = schritt->formular();

    // A wrong password: the backend's text, verbatim, and the form stays.
    form->setzeEmail(QStringLiteral("ada@example.org"));
    QTest::keyClicks(form->passwortFeld(), QStringLiteral("falsch"));
    form->hauptKnopf()->click();
    // qWaitFor tests its condition before it runs the event loop, so this waits for the answer
    // only if the form already counts as busy when click() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->laeuft(); }, 10000));
    EXPECT_TRUE(form->fehler().has_value());
    EXPECT_TRUE(schritt->zeigtFormular());

    // keyClicks adds to what the field holds: if the failed attempt left "falsch" there, typing on
    // would send "falschgeheim".
    form->passwortFeld()->clear();
    QTest::keyClicks(form->passwortFeld(), QStringLiteral("geheim"));
    form->hauptKnopf()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return konto.eingeloggt() && !form->laeuft(); }, 10000));
    EXPECT_FALSE(schritt->zeigtFormular());
    // The view is never shown, so isVisible() would be false for every widget. isVisibleTo() asks
    // whether the widget would appear if the view did.
    EXPECT_TRUE(schritt->emailZeile()->isVisibleTo(&view));
    EXPECT_EQ(schritt->emailZeile()->text(), "ada@example.org");
    EXPECT_FALSE(schritt->nurDieserLaufZeile()->isVisibleTo(&view)) << "the keyring took it";
    EXPECT_EQ(fertig, 0) << "signing in does not finish the wizard";

    schritt->abmeldenLink()->click();
    // There is no wait after the click, so signing out and the switch back to the form must both
    // be done by the time click() returns.
    EXPECT_FALSE(konto.eingeloggt());
    EXPECT_TRUE(schritt->zeigtFormular());
    EXPECT_TRUE(form->isVisibleTo(&view));
    EXPECT_EQ(form->emailFeld()->text(), "ada@example.org");
    EXPECT_EQ(form->passwortFeld()->text(), "") << "no one-click sign-in for the next person";
    EXPECT_FALSE(form->hauptKnopf()->isEnabled());

    // Finishing never needs an account.
    view.fertigKnopf()->click();
    EXPECT_EQ(fertig, 1);
}

// A keyring that refuses the token: the sign-in holds for this run only, and the wizard's
// page and the settings' account card say so until the user signs out.
TEST(KontoSchritt, SchluesselbundVerweigertDasToken) {
    Texte::setzeSprache(QStringLiteral("de"));
    BackendGegenstelle backend;
    backend.konten.insert("ada@example.org", "geheim");
    QNetworkAccessManager nam;
    auto tresor = std::make_unique<FakeGeheimnisSpeicher>();
    // The lock has to be set here, because the store is moved into the account's token store below
    // and this pointer is null afterwards.
    tresor->setzeGesperrt(true);
    Konto konto({std::make_shared<TokenSpeicher>(std::move(tresor)),
                 [&] { return QUrl(backend.http().basis()); }, &nam, QStringLiteral("geraet")});
    SetupModel model(std::make_shared<FakeRechtepruefung>());
    model.setzeSchritt(2);
    SetupView view(model, konto, Speicher::imSpeicher());
    SetupKontoSchritt* schritt = view.kontoSchritt();
    ASSERT_NE(schritt, nullptr);
    SettingsModel einstellungen(Speicher::imSpeicher(), nullptr, [] { return false; });
    // The settings window gets the same account object as the wizard, so one sign-in has to show
    // up in both.
    SettingsView fenster(einstellungen, konto, [] {}, {});
    fenster.waehle(Kategorie::konto);
    auto* seite = qobject_cast<KontoSeite*>(fenster.seite(Kategorie::konto));
    ASSERT_NE(seite, nullptr);

    AnmeldeFormular* form = schritt->formular();
    form->setzeEmail(QStringLiteral("ada@example.org"));
    QTest::keyClicks(form->passwortFeld(), QStringLiteral("geheim"));
    form->hauptKnopf()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return konto.eingeloggt() && !form->laeuft(); }, 10000));
    // A refused token does not fail the sign-in: the account counts as signed in and only marks
    // that this lasts for the current run.
    EXPECT_TRUE(konto.nurDiesenLauf());
    const QString hinweis = Texte::text(QStringLiteral("konto.nurDieserLauf"));
    EXPECT_TRUE(schritt->nurDieserLaufZeile()->isVisibleTo(&view));
    EXPECT_EQ(schritt->nurDieserLaufZeile()->text(), hinweis);
    EXPECT_TRUE(seite->nurDieserLauf()->isVisibleTo(&fenster));
    EXPECT_EQ(seite->nurDieserLauf()->text(), hinweis);

    // Signing out in the settings window must bring back the form on the wizard page, which got no
    // click of its own.
    seite->abmelden()->click();
    EXPECT_TRUE(schritt->zeigtFormular());
    EXPECT_FALSE(seite->nurDieserLauf()->isVisibleTo(&fenster));
}
