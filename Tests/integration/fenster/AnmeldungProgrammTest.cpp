// The login window of the real program, reached as a user does: status panel, settings
// window, account page, sign-in button. Address and password typed with real keys sign
// in at the loopback backend; the token lands in a real keyring and the window closes.
#include "EchtesProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeKompositor.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/LoginFenster.h"
#include "Vokami/Konto/LoginView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

class Anmeldung : public EchtesProgramm {
protected:
    void SetUp() override {
        EchtesProgramm::SetUp();
        ASSERT_TRUE(sitzung.laeuft());
        ASSERT_TRUE(sitzung.starteSchluesselbund());
        backend.konten.insert(QStringLiteral("ada@example.org"), QStringLiteral("geheim"));
        backend.kontoToken = QStringLiteral("tok-fenster-7");
        vokami.nutzeBus(sitzung.adresse());
        SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
    }
    void TearDown() override { SchluesselTresor::installiere(nullptr); }

    static bool istLogin(const Fenster& f) {
        return !f.ohneFensterManager && f.geometrie.width() == LoginView::breite;
    }

    QByteArray tokenImSchluesselbund() const {
        QProcess p;
        p.setProcessEnvironment(sitzung.umgebung());
        p.start(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("service"),
                 QStringLiteral("com.orvane.vokami"), QStringLiteral("account"),
                 QStringLiteral("token")});
        p.waitForFinished(10000);
        return p.readAllStandardOutput();
    }

    DbusSitzung sitzung;
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
};

} // namespace

TEST_F(Anmeldung, UeberDieKontoSeiteMitEchterEingabe) {
    starte();
    const Fenster status = oeffneStatusPanel();
    ASSERT_NE(status.id, 0u);
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(status, StatusPanelZiel::einstellungen));
    const Fenster einstellungen = warteAufFenster(&istEinstellungen);
    ASSERT_NE(einstellungen.id, 0u) << logText().toStdString();

    SettingsModel model(vorlage, nullptr, [] { return false; });
    SettingsView kopie(model, konto, [] {}, {});
    richteKopieEin(kopie, einstellungen);
    const QRect seite(210, 0, 1000 - 210, 780);
    const QImage vorher = warteAufRuhe(einstellungen, seite);
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, kopie.navZeile(Kategorie::konto)));
    ASSERT_TRUE(warteAufAnderesBild(einstellungen, seite, vorher));
    kopie.waehle(Kategorie::konto);
    richteKopieEin(kopie, einstellungen);
    ASSERT_NO_FATAL_FAILURE(
        klicke(einstellungen, &kopie,
               qobject_cast<KontoSeite*>(kopie.seite(Kategorie::konto))->anmelden()));

    const Fenster login = warteAufFenster(&istLogin);
    ASSERT_NE(login.id, 0u) << logText().toStdString();
    pruefeEingabe(login);
    const FakeKompositor ohneKompositor(false);
    LoginFenster loginKopie(konto, Einstellungen(vorlage), ohneKompositor);
    richteKopieEin(loginKopie, login);
    AnmeldeFormular* formular = loginKopie.view()->formular();
    ASSERT_NO_FATAL_FAILURE(klicke(login, &loginKopie, formular->emailFeld()));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("ada@example.org")));
    ASSERT_NO_FATAL_FAILURE(klicke(login, &loginKopie, formular->passwortFeld()));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("geheim")));
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Return")}));

    EXPECT_TRUE(
        warteBis([&] { return backend.angemeldet == QStringLiteral("ada@example.org"); }, frist))
        << logText().toStdString();
    EXPECT_TRUE(warteBis([&] { return tokenImSchluesselbund() == "tok-fenster-7"; }, frist));
    EXPECT_TRUE(warteBisWeg(&istLogin)) << logText().toStdString();

    beendeSauber();
}
