// The login window of the real program, reached as a user does: status panel, settings
// window, account page, sign-in button. Address and password typed with real keys sign
// in at the loopback backend; the token lands in a real keyring and the window closes.
// The account page's sign-out button takes it out again; without a keyring the sign-in
// holds for this run only and no file gets the token. Signed in, an own key typed into the
// behaviour page's card lands in the keyring too, and its delete button takes it out. The
// account page read over AT-SPI follows the sign-in and the sign-out, and keeps a typed name.
#include "EchtesProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeKompositor.h"
#include "Hilfen/AngemeldetesKonto.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Hilfen/Zugangsbaum.h"
#include "Vokami/Einstellungsfenster/ByokKarte.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/ProfilFeld.h"
#include "Vokami/Einstellungsfenster/SchluesselFeld.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/LoginFenster.h"
#include "Vokami/Konto/LoginView.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <atspi/atspi.h>

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

#include <optional>

namespace {

// The account page of ada@example.org signed in, as the window shows it: for where its
// controls lie.
struct KontoKopie {
    explicit KontoKopie(std::shared_ptr<Speicher> vorlage)
        : model(std::move(vorlage), nullptr, [] { return false; }) {
        kopie.waehle(Kategorie::konto);
        seite = qobject_cast<KontoSeite*>(kopie.seite(Kategorie::konto));
        seite->email()->setText(QStringLiteral("ada@example.org"));
    }

    std::unique_ptr<Konto> konto = angemeldetesKonto();
    SettingsModel model;
    SettingsView kopie{model, *konto, [] {}, {}};
    KontoSeite* seite = nullptr;
};

class Anmeldung : public EchtesProgramm {
protected:
    void SetUp() override {
        EchtesProgramm::SetUp();
        ASSERT_TRUE(sitzung.laeuft());
        backend.konten.insert(QStringLiteral("ada@example.org"), QStringLiteral("geheim"));
        backend.kontoToken = QStringLiteral("tok-fenster-7");
        vokami.nutzeBus(sitzung.adresse());
        SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>());
    }
    void TearDown() override { SchluesselTresor::installiere(nullptr); }

    static bool istLogin(const Fenster& f) {
        return !f.ohneFensterManager && f.geometrie.width() == LoginView::breite;
    }

    QByteArray imSchluesselbund(const QString& dienst, const QString& konto) const {
        QProcess p;
        p.setProcessEnvironment(sitzung.umgebung());
        p.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"),
                                                dienst, QStringLiteral("account"), konto});
        p.waitForFinished(10000);
        return p.readAllStandardOutput();
    }
    QByteArray tokenImSchluesselbund() const {
        return imSchluesselbund(QStringLiteral("com.orvane.vokami"), QStringLiteral("token"));
    }

    // The settings window's page, right of the sidebar.
    static QRect seitenBereich() { return {210, 0, 1000 - 210, 780}; }

    // The sign-in button of the signed-out account page the window shows: the login window.
    Fenster oeffneLogin(const Fenster& einstellungen) {
        SettingsModel model(vorlage, nullptr, [] { return false; });
        SettingsView kopie(model, konto, [] {}, {});
        kopie.waehle(Kategorie::konto);
        richteKopieEin(kopie, einstellungen);
        klicke(einstellungen, &kopie,
               qobject_cast<KontoSeite*>(kopie.seite(Kategorie::konto))->anmelden());
        return warteAufFenster(&istLogin);
    }

    // Status panel, settings window, account page, sign-in button, address and password typed:
    // the settings window, with the user signed in; with or without a keyring on the bus.
    Fenster meldeAn(bool schluesselbund = true) {
        EXPECT_TRUE(!schluesselbund || sitzung.starteSchluesselbund());
        starte();
        const Fenster status = oeffneStatusPanel();
        EXPECT_NE(status.id, 0u);
        if (status.id == 0) return {};
        klickeImStatusPanel(status, StatusPanelZiel::einstellungen);
        const Fenster einstellungen = warteAufFenster(&istEinstellungen);
        EXPECT_NE(einstellungen.id, 0u) << logText().toStdString();
        if (einstellungen.id == 0 || HasFatalFailure()) return {};

        SettingsModel model(vorlage, nullptr, [] { return false; });
        SettingsView kopie(model, konto, [] {}, {});
        richteKopieEin(kopie, einstellungen);
        const QImage vorher = warteAufRuhe(einstellungen, seitenBereich());
        klicke(einstellungen, &kopie, kopie.navZeile(Kategorie::konto));
        EXPECT_TRUE(warteAufAnderesBild(einstellungen, seitenBereich(), vorher));

        const Fenster login = oeffneLogin(einstellungen);
        EXPECT_NE(login.id, 0u) << logText().toStdString();
        if (login.id == 0 || HasFatalFailure()) return {};
        pruefeEingabe(login);
        const FakeKompositor ohneKompositor(false);
        LoginFenster loginKopie(konto, Einstellungen(vorlage), ohneKompositor);
        richteKopieEin(loginKopie, login);
        AnmeldeFormular* formular = loginKopie.view()->formular();
        klicke(login, &loginKopie, formular->emailFeld());
        EXPECT_TRUE(Xdotool::tippe(QStringLiteral("ada@example.org")));
        klicke(login, &loginKopie, formular->passwortFeld());
        EXPECT_TRUE(Xdotool::tippe(QStringLiteral("geheim")));
        EXPECT_TRUE(Xdotool::taste({QStringLiteral("Return")}));

        EXPECT_TRUE(warteBis(
            [&] { return backend.angemeldet == QStringLiteral("ada@example.org"); }, frist))
            << logText().toStdString();
        if (schluesselbund) {
            EXPECT_TRUE(
                warteBis([&] { return tokenImSchluesselbund() == "tok-fenster-7"; }, frist));
        }
        EXPECT_TRUE(warteBisWeg(&istLogin)) << logText().toStdString();
        return einstellungen;
    }

    // On the signed-in account page: a signature typed with real keys reaches the file, the
    // sign-out button signs out, and the sign-in button the page shows then opens the login
    // window again. `nurDieserLauf`: the page shows its note that the keyring refused the
    // token (the button sits below it).
    void signiereUndMeldeAb(const Fenster& einstellungen, bool nurDieserLauf) {
        KontoKopie k(vorlage);
        KontoSeite* seite = k.seite;
        seite->nurDieserLauf()->setVisible(nurDieserLauf);
        richteKopieEin(k.kopie, einstellungen);
        SettingsView& kopie = k.kopie;

        ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, seite->signatur()->feld()));
        ASSERT_TRUE(Xdotool::tippe(QStringLiteral("Gruss Ada")));
        EXPECT_TRUE(warteBis(
            [&] {
                return Einstellungen(gespeichert()).lies(Einst::profilSignatur) ==
                       QStringLiteral("Gruss Ada");
            },
            frist))
            << logText().toStdString();

        const QImage vorher = warteAufRuhe(einstellungen, seitenBereich());
        ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, seite->abmelden()));
        ASSERT_TRUE(warteAufAnderesBild(einstellungen, seitenBereich(), vorher));
        EXPECT_NE(oeffneLogin(einstellungen).id, 0u) << logText().toStdString();
    }

    DbusSitzung sitzung;
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
};

} // namespace

TEST_F(Anmeldung, UeberDieKontoSeiteMitEchterEingabeUndAbmelden) {
    const Fenster einstellungen = meldeAn();
    ASSERT_NE(einstellungen.id, 0u);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(signiereUndMeldeAb(einstellungen, false));
    EXPECT_TRUE(warteBis([&] { return tokenImSchluesselbund().isEmpty(); }, frist));
    beendeSauber();
}

// A session bus without any Secret Service: signed in all the same, for this run only; the
// note sits above the sign-out button, and no file of the program ever holds the token.
TEST_F(Anmeldung, OhneSchluesselbundNurFuerDiesenLaufUndKeineDatei) {
    const Fenster einstellungen = meldeAn(false);
    ASSERT_NE(einstellungen.id, 0u);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(signiereUndMeldeAb(einstellungen, true));
    beendeSauber();
    QDirIterator it(xdg.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_FALSE(f.readAll().contains("tok-fenster-7")) << f.fileName().toStdString();
    }
}

// Signed in, the behaviour page shows the own-key card: a provider's row opened with a
// click, a key typed with real keys and saved lands in the real keyring, never in the
// settings file or the log; the row's delete button takes it out of the keyring again.
TEST_F(Anmeldung, EigenerSchluesselMitEchterEingabe) {
    const Fenster einstellungen = meldeAn();
    ASSERT_NE(einstellungen.id, 0u);
    ASSERT_FALSE(HasFailure());

    const auto angemeldet = angemeldetesKonto();
    SettingsModel model(vorlage, nullptr, [] { return false; });
    SettingsView kopie(model, *angemeldet, [] {}, {});
    kopie.waehle(Kategorie::konto);
    richteKopieEin(kopie, einstellungen);
    const QRect seite = seitenBereich();
    const QImage vorher = warteAufRuhe(einstellungen, seite);
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, kopie.navZeile(Kategorie::verhalten)));
    ASSERT_TRUE(warteAufAnderesBild(einstellungen, seite, vorher));
    kopie.waehle(Kategorie::verhalten);
    richteKopieEin(kopie, einstellungen);
    ByokKarte* karte = qobject_cast<VerhaltenSeite*>(kopie.seite(Kategorie::verhalten))->byok();
    const ByokKarte::Zeile* openai = nullptr;
    for (const auto& z : karte->zeilen())
        if (z.id == QStringLiteral("openai")) openai = &z;
    ASSERT_NE(openai, nullptr);

    const QImage zu = warteAufRuhe(einstellungen, seite);
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, openai->kopf));
    ASSERT_TRUE(warteAufAnderesBild(einstellungen, seite, zu));
    openai->kopf->click(); // the copy opens the same row
    richteKopieEin(kopie, einstellungen);
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, openai->feld));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("sk-echt-42")));
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, openai->speichern));
    EXPECT_TRUE(warteBis(
        [&] {
            return imSchluesselbund(QString::fromLatin1(SchluesselTresor::dienst),
                                    QStringLiteral("openai")) == "sk-echt-42";
        },
        frist))
        << logText().toStdString();
    QFile datei(vokami.pfad(QStringLiteral("config/vokami/vokami.json")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_FALSE(datei.readAll().contains("sk-echt-42"));

    // The copy is told a key is stored, so it shows the delete button where the window now has
    // it.
    kopie.kontext().schluesselGeaendert(QStringLiteral("openai"), true);
    richteKopieEin(kopie, einstellungen);
    const QImage gespeichert = warteAufRuhe(einstellungen, seite);
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, openai->loeschen));
    EXPECT_TRUE(warteBis(
        [&] {
            return imSchluesselbund(QString::fromLatin1(SchluesselTresor::dienst),
                                    QStringLiteral("openai"))
                .isEmpty();
        },
        frist))
        << logText().toStdString();
    EXPECT_TRUE(warteAufAnderesBild(einstellungen, seite, gespeichert));
    beendeSauber();
    EXPECT_FALSE(logText().contains(QStringLiteral("sk-echt-42")));
}

// Signed in through the login window, the account page shows the account and its sign-out
// button; a name typed there with real keys reaches the settings file with each key, before
// the field is left. The sign-out button clicked shows the signed-out page, whose name field
// still holds the name. What the page shows is read from the program's accessibility tree,
// as a screen reader reads it.
TEST_F(Anmeldung, KontoSeiteFolgtDerAnmeldungMitEchterEingabe) {
    ASSERT_NE(sitzung.starteAtspi(), nullptr);
    ASSERT_EQ(atspi_init(), 0);
    const auto atspiEnde = qScopeGuard([] { atspi_exit(); });
    const Fenster einstellungen = meldeAn();
    ASSERT_NE(einstellungen.id, 0u);
    ASSERT_FALSE(HasFailure());

    const QString abmelden = Texte::text(QStringLiteral("konto.abmelden"));
    const QString anmelden = Texte::text(QStringLiteral("konto.anmelden"));
    const QString abgemeldet = Texte::text(QStringLiteral("konto.nichtAngemeldet"));
    const QString nameTitel = Texte::text(QStringLiteral("konto.name.titel"));
    // The page's elements once `fertig` accepts them; the name field's content.
    struct Gelesen {
        QStringList namen;
        std::optional<QString> name;
        std::string zeige() const {
            return (namen.join(QStringLiteral(" | ")) + QStringLiteral(" / Name: ") +
                    name.value_or(QStringLiteral("(kein Feld)")))
                .toStdString();
        }
    };
    const auto lies = [&](const std::function<bool(const Gelesen&)>& fertig) {
        Gelesen g;
        warteBis(
            [&] {
                g = {};
                for (const auto& e : Zugangsbaum::baum(vokami.pid())) {
                    g.namen << e.name;
                    // The card's title reads in capitals; the field is named by it.
                    if (e.name == nameTitel) g.name = e.text;
                }
                return fertig(g);
            },
            frist);
        return g;
    };

    Gelesen g = lies([&](const Gelesen& t) {
        return t.namen.contains(QStringLiteral("ada@example.org")) && t.namen.contains(abmelden);
    });
    EXPECT_TRUE(g.namen.contains(QStringLiteral("ada@example.org"))) << g.zeige();
    ASSERT_TRUE(g.namen.contains(abmelden)) << g.zeige();
    EXPECT_FALSE(g.namen.contains(abgemeldet)) << g.zeige();
    EXPECT_FALSE(g.namen.contains(anmelden)) << g.zeige();

    KontoKopie k(vorlage);
    KontoSeite* seite = k.seite;
    SettingsView& kopie = k.kopie;
    richteKopieEin(kopie, einstellungen);

    // Each key is in the file while the field still has the focus.
    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, seite->name()));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("A")));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("nutzerName"), QStringLiteral("A")))
        << einstellung(QStringLiteral("nutzerName")).toString().toStdString();
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("da")));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("nutzerName"), QStringLiteral("Ada")))
        << einstellung(QStringLiteral("nutzerName")).toString().toStdString();

    ASSERT_NO_FATAL_FAILURE(klicke(einstellungen, &kopie, seite->abmelden()));
    g = lies([&](const Gelesen& t) {
        return t.namen.contains(anmelden) && !t.namen.contains(abmelden);
    });
    EXPECT_TRUE(g.namen.contains(anmelden)) << g.zeige();
    EXPECT_TRUE(g.namen.contains(abgemeldet)) << g.zeige();
    EXPECT_FALSE(g.namen.contains(abmelden)) << g.zeige();
    EXPECT_FALSE(g.namen.contains(QStringLiteral("ada@example.org"))) << g.zeige();
    EXPECT_EQ(g.name, std::optional<QString>(QStringLiteral("Ada"))) << g.zeige();
    EXPECT_EQ(einstellung(QStringLiteral("nutzerName")), QJsonValue(QStringLiteral("Ada")));
    EXPECT_TRUE(warteBis([&] { return tokenImSchluesselbund().isEmpty(); }, frist));
    beendeSauber();
}
