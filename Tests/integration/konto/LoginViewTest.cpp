/*
 * Operates the login view through its own widgets and checks what it shows and what reaches the
 * backend. The view switches between sign-in, password reset and the signed-in area; the forms
 * start requests through the shared Konto, and its state decides when the signed-in area appears.
 * Tests type into the fields, click, wait until the form is no longer busy and only then look at
 * texts, errors and the current area. The language has to be fixed before the view is built,
 * because both text and image comparisons depend on it.
 */
#include "Vokami/Konto/LoginView.h"

#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/BildVergleich.h"
#include "Hilfen/Warten.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/KontoBereich.h"
#include "Vokami/Konto/LadeKnopf.h"
#include "Vokami/Konto/ResetFormular.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The login view over a Konto with a fake secret store and the loopback backend.
class LoginViewTest : public ::testing::Test {
protected:
    // First: the views look their texts up when they are built.
    struct Deutsch {
        // Done in the constructor of a member and not in SetUp(), which runs only after the view
        // has been built.
        Deutsch() { Texte::setzeSprache(QStringLiteral("de")); }
    } deutsch;
    BackendGegenstelle backend;
    QNetworkAccessManager nam;
    // A copy that the callback of konto reads on each call, so a test can point later requests
    // elsewhere by assigning to it.
    QString basis = backend.http().basis();
    // Has to stay above token: the initializer of token sets this pointer, and a later declaration
    // would reset it to null.
    FakeGeheimnisSpeicher* store = nullptr;
    // Called on the spot, so that the pointer to the fake can be kept before its ownership moves
    // into the TokenSpeicher.
    std::shared_ptr<TokenSpeicher> token = [this] {
        auto s = std::make_unique<FakeGeheimnisSpeicher>();
        store = s.get();
        return std::make_shared<TokenSpeicher>(std::move(s));
    }();
    Konto konto{{token, [this] { return QUrl(basis); }, &nam, QStringLiteral("geraet")}};
    LoginView view{konto, false};
    int fertig = 0;

    AnmeldeFormular& form() { return *view.formular(); }
    ResetFormular& reset() { return *view.reset(); }

    // Clears first, because key clicks add to what is already in the field. Real key events also
    // trigger the reactions of the form to typing.
    void tippe(QLineEdit* feld, const QString& text) {
        feld->clear();
        QTest::keyClicks(feld, text);
    }
    void melde(const QString& email, const QString& passwort) {
        tippe(form().emailFeld(), email);
        tippe(form().passwortFeld(), passwort);
    }
    // Takes the busy state as a function and returns true once it has ended, or false when it
    // still lasts after 10 s.
    bool wartetNicht(const std::function<bool()>& laeuft) {
        return warteBis([&] { return !laeuft(); }, 10000);
    }
    // The placeholder gives a readable failure message when no error is set, without reading an
    // empty optional.
    QString fehlerText() { return form().fehler().value_or(QStringLiteral("<keiner>")); }
    // The error line as shown: verbatim and never read as markup.
    QLabel* fehlerZeile() {
        // Finds the label by its text, as the form offers no accessor used here. An empty optional
        // equals no string, so without an error the result is null. isVisibleTo works although the
        // view itself is never shown on screen.
        for (QLabel* l : form().findChildren<QLabel*>())
            if (l->isVisibleTo(&form()) && l->text() == form().fehler()) return l;
        return nullptr;
    }
};

} // namespace

TEST_F(LoginViewTest, HauptknopfNurMitEmailUndPasswort) {
    view.fertig = [this] { ++fertig; };
    struct Fall {
        const char* email;
        const char* passwort;
        bool aktiv;
    };
    // The fourth case fixes that a single space counts as input: the button looks for non-empty
    // fields and does not trim them.
    constexpr Fall faelle[] = {{"", "", false},
                               {"a@b.de", "", false},
                               {"", "pw", false},
                               {" ", " ", true},
                               {"a@b.de", "pw", true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.email) + "|" + f.passwort);
        melde(f.email, f.passwort);
        EXPECT_EQ(form().hauptKnopf()->isEnabled(), f.aktiv);
    }
    EXPECT_EQ(form().hauptKnopf()->text(), Texte::text("konto.anmelden"));
    EXPECT_TRUE(form().resetLink()->isVisibleTo(&view));
    form().modusKnopf(AnmeldeFormular::Modus::registrieren)->click();
    EXPECT_EQ(form().hauptKnopf()->text(), Texte::text("login.kontoErstellen"));
    EXPECT_FALSE(form().resetLink()->isVisibleTo(&view));
    EXPECT_EQ(form().emailFeld()->text(), "a@b.de"); // the fields keep their contents
}

TEST_F(LoginViewTest, RegistrierungAbgelehntZeigtDetailWoertlich) {
    // The second text holds markup that a label with automatic format detection would render as
    // bold text and a link.
    for (const QString& detail : {QStringLiteral("E-Mail bereits vergeben"),
                                  QStringLiteral("<b>fett</b> & <a href='x'>Link</a>")}) {
        SCOPED_TRACE(detail.toStdString());
        // Forgets the requests of the previous round, so that the check for /auth/login covers
        // this one alone.
        backend.http().vergiss();
        backend.http().skripte("POST", "/auth/register",
                               Antwort::json(409, QJsonDocument(QJsonObject{{"detail", detail}})));
        form().setzeModus(AnmeldeFormular::Modus::registrieren);
        melde("a@b.de", "pw");
        form().hauptKnopf()->click();
        // Checked right after the click: the form has to be busy before the event loop runs again,
        // or a second click could send the request twice.
        EXPECT_TRUE(form().laeuft());
        EXPECT_TRUE(form().hauptKnopf()->laeuft());
        ASSERT_TRUE(wartetNicht([&] { return form().laeuft(); }));
        EXPECT_EQ(fehlerText(), detail);
        QLabel* zeile = fehlerZeile();
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(zeile->textFormat(), Qt::PlainText);
        EXPECT_TRUE(backend.http().anfragen("/auth/login").isEmpty()) << "no sign-in after";
        EXPECT_FALSE(konto.eingeloggt());
    }
}

TEST_F(LoginViewTest, OhneNetzAllgemeinerFehler) {
    // Takes a free port from the system and closes it again, so that the connection is refused.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost);
    // Takes effect although konto already exists, because its callback reads basis anew.
    basis = QStringLiteral("http://127.0.0.1:%1").arg(frei.serverPort());
    frei.close();
    melde("a@b.de", "pw");
    form().hauptKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return form().laeuft(); }));
    // With no answer from the server there is no detail to quote, so the general text appears, and
    // the button is usable again for another try.
    EXPECT_EQ(fehlerText(), Texte::text("login.fehler"));
    EXPECT_TRUE(form().hauptKnopf()->isEnabled());
}

TEST_F(LoginViewTest, AnmeldenUndAbmeldenLeerenDasPasswort) {
    view.fertig = [this] { ++fertig; };
    backend.konten.insert("ada@example.org", "geheim");
    form().setzeModus(AnmeldeFormular::Modus::registrieren);
    melde("neu@example.org", "pw2");
    form().hauptKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return form().laeuft(); }));
    // Registering goes straight on to a sign-in, and the two together report completion once.
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(view.bereich(), LoginView::Bereich::eingeloggt);
    EXPECT_EQ(view.kontoBereich()->emailZeile()->text(), "neu@example.org");
    EXPECT_FALSE(view.kontoBereich()->hinweisZeile()->isVisibleTo(&view));
    EXPECT_EQ(form().passwortFeld()->text(), "");
    EXPECT_FALSE(form().hauptKnopf()->laeuft());

    // The button in the signed-in area calls fertig as well, which takes the counter from 1 to 2.
    view.kontoBereich()->loslegenKnopf()->click();
    EXPECT_EQ(fertig, 2);
    view.kontoBereich()->abmeldenLink()->click();
    EXPECT_EQ(view.bereich(), LoginView::Bereich::anmeldung);
    // Signing out keeps the address for the next sign-in but not the password, so the button is
    // disabled until one is typed.
    EXPECT_EQ(form().emailFeld()->text(), "neu@example.org");
    EXPECT_EQ(form().passwortFeld()->text(), "");
    EXPECT_FALSE(form().hauptKnopf()->isEnabled());
}

TEST_F(LoginViewTest, PasswortZuruecksetzen) {
    view.fertig = [this] { ++fertig; };
    backend.konten.insert("ada@example.org", "alt");
    tippe(form().emailFeld(), "ada@example.org");
    // Plants an old error to show that opening the reset clears it, while the typed address is
    // carried over.
    form().setzeFehler(QStringLiteral("alter Fehler"));
    form().resetLink()->click();
    EXPECT_EQ(view.bereich(), LoginView::Bereich::reset);
    EXPECT_FALSE(form().fehler());
    EXPECT_EQ(reset().emailFeld()->text(), "ada@example.org");
    EXPECT_FALSE(reset().codeGesendet());

    // A refused code request still leads to the code form, without an error.
    backend.http().skripte("POST", "/auth/reset-request", Antwort::text(404, "unbekannt"));
    reset().sendenKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return reset().laeuft(); }));
    EXPECT_TRUE(reset().codeGesendet());
    EXPECT_FALSE(reset().fehler());

    // A wrong code keeps the code form and says why.
    tippe(reset().codeFeld(), "000000");
    tippe(reset().neuesPasswortFeld(), "neu");
    reset().setzenKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return reset().laeuft(); }));
    EXPECT_EQ(reset().fehler(), QStringLiteral("Code ungültig"));
    EXPECT_TRUE(reset().codeGesendet());

    // The new password is still in its field after the wrong code, so only the code has to be
    // typed again.
    tippe(reset().codeFeld(), "424242");
    reset().setzenKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return reset().laeuft(); }));
    EXPECT_EQ(view.bereich(), LoginView::Bereich::anmeldung);
    EXPECT_EQ(form().modus(), AnmeldeFormular::Modus::login);
    // After a successful reset the new password is already filled in, and the fields of the reset
    // form are emptied so that neither secret stays behind there.
    EXPECT_EQ(form().passwortFeld()->text(), "neu");
    EXPECT_EQ(form().info(), Texte::text("reset.erfolg"));
    EXPECT_EQ(reset().codeFeld()->text(), "");
    EXPECT_EQ(reset().neuesPasswortFeld()->text(), "");
    EXPECT_EQ(backend.konten.value("ada@example.org"), "neu");

    // No typing is needed: address and new password are both in place. The counter at 1 shows that
    // the reset itself did not report completion.
    form().hauptKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return form().laeuft(); }));
    EXPECT_EQ(fertig, 1);
    EXPECT_TRUE(konto.eingeloggt());
}

TEST_F(LoginViewTest, ZurueckAusDemCodeFormularBeginntNeu) {
    form().resetLink()->click();
    tippe(reset().emailFeld(), "ada@example.org");
    reset().sendenKnopf()->click();
    ASSERT_TRUE(wartetNicht([&] { return reset().laeuft(); }));
    ASSERT_TRUE(reset().codeGesendet());
    reset().zurueckLink()->click();
    EXPECT_EQ(view.bereich(), LoginView::Bereich::anmeldung);
    // The address typed in the reset form travels back to the sign-in form, the opposite direction
    // to opening it.
    EXPECT_EQ(form().emailFeld()->text(), "ada@example.org");
    form().resetLink()->click();
    // Leaving drops the code step, so the next visit asks for a code again.
    EXPECT_FALSE(reset().codeGesendet());
}

TEST_F(LoginViewTest, AnmeldungAndernortsWechseltDenBereich) {
    backend.konten.insert("ada@example.org", "pw");
    // A second form on the same Konto, outside the view. Its sign-in can reach the view only
    // through the change signals of the Konto.
    AnmeldeFormular anderes(konto, {});
    anderes.setzeEmail("ada@example.org");
    anderes.setzePasswort("pw");
    melde("x@y.de", "getippt");
    anderes.absenden();
    ASSERT_TRUE(warteBis([&] { return konto.eingeloggt(); }));
    EXPECT_EQ(view.bereich(), LoginView::Bereich::eingeloggt);
    // The password typed here was never submitted, yet it must not remain in the hidden form after
    // a sign-in elsewhere.
    EXPECT_EQ(form().passwortFeld()->text(), "");
    EXPECT_EQ(anderes.passwortFeld()->text(), "");
}

TEST_F(LoginViewTest, Bilder) {
    // The view is never shown, so its layout has to be settled by hand before it is measured and
    // rendered.
    view.adjustSize();
    EXPECT_EQ(view.width(), LoginView::breite);
    auto e = BildVergleich::pruefe(view.grab().toImage(), "login-anmeldung");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();

    backend.konten.insert("ada@example.org", "pw");
    melde("ada@example.org", "pw");
    form().hauptKnopf()->click();
    // Waits for the form to be idle too, so that the picture does not catch the view halfway
    // through the sign-in.
    ASSERT_TRUE(warteBis([&] { return konto.eingeloggt() && !form().laeuft(); }));
    // The signed-in area needs a different height, so the size is adjusted again before the second
    // picture.
    view.adjustSize();
    e = BildVergleich::pruefe(view.grab().toImage(), "login-eingeloggt");
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}
