// The manual and the permission window of the real program, opened from the status
// panel's buttons: the manual's sidebar takes real clicks and shows the chosen section;
// the permission window finishes with a click and with Return, and the click is stored. On
// a desktop that lacks the sound server or the accessibility bus the window says so.
#include "EchtesProgramm.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/RechtZeile.h"
#include "Vokami/Panels/HandbuchMaler.h"
#include "Vokami/Panels/HandbuchView.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDir>
#include <QPushButton>

#include <optional>

namespace {

class HandbuchUndRechte : public EchtesProgramm {
protected:
    static std::function<bool(const Fenster&)> titel(const char* schluessel) {
        const QString t = Texte::text(QString::fromLatin1(schluessel));
        return [t](const Fenster& f) { return !f.ohneFensterManager && f.titel == t; };
    }

    // The permission window from the status panel's button.
    Fenster oeffneRechte() {
        const Fenster status = oeffneStatusPanel();
        if (!status.id) return {};
        klickeImStatusPanel(status, StatusPanelZiel::einrichtung);
        if (HasFatalFailure()) return {};
        const Fenster rechte = warteAufFenster(titel("fenster.einrichtung"));
        EXPECT_NE(rechte.id, 0u) << logText().toStdString();
        return rechte;
    }

    // Where the row's hint reads on the screen as the copy's, which shows the text of
    // `schluessel`: the copy's place shifted by the returned height, as the rows above may
    // hold lines the copy lacks (the name the sound server gives its device).
    std::optional<int> hinweisVersatz(const Fenster& rechte, OnboardingView& kopie,
                                      OnboardingView::Reihe reihe, const char* schluessel) {
        const QLabel* hinweis = kopie.zeile(reihe)->hinweisZeile();
        EXPECT_TRUE(hinweis->isVisibleTo(&kopie));
        EXPECT_EQ(hinweis->text(), Texte::text(QString::fromLatin1(schluessel)));
        const QRect ort(hinweis->mapTo(&kopie, QPoint()), hinweis->size());
        const QImage soll = kopie.grab().toImage().copy(ort);
        const int erlaubt = ort.width() * ort.height() / 1000;
        std::optional<int> versatz;
        warteBis(
            [&] {
                const QImage fenster = bild(rechte);
                for (int d = 0; d <= 80; ++d)
                    for (const int s : {d, -d}) {
                        const QRect dort = ort.translated(0, s);
                        if (!fenster.rect().contains(dort)) continue;
                        if (PixelAbweichung::zwischen(fenster.copy(dort), soll).pixel <= erlaubt) {
                            versatz = s;
                            return true;
                        }
                    }
                return false;
            },
            frist);
        if (!versatz) {
            QDir().mkpath(QStringLiteral("bildvergleich"));
            bild(rechte).save(QStringLiteral("bildvergleich/%1-fenster.png").arg(schluessel));
            soll.save(QStringLiteral("bildvergleich/%1-kopie.png").arg(schluessel));
            ADD_FAILURE() << schluessel << " steht nicht im Fenster\n" << logText().toStdString();
        }
        return versatz;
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

// No sound server: the microphone row names what is missing instead of a settings program.
TEST_F(HandbuchUndRechte, OhneTonserverSagtDieMikrofonzeileWasFehlt) {
    zusatzUmgebung.insert(QStringLiteral("PULSE_SERVER"),
                          xdg.filePath(QStringLiteral("kein-tonserver")));
    starte();
    const Fenster rechte = oeffneRechte();
    ASSERT_NE(rechte.id, 0u);

    auto pruefung = std::make_shared<FakeRechtepruefung>();
    pruefung->befund = FakeRechtepruefung::allesDa();
    pruefung->befund.tonServer = false;
    pruefung->befund.quelle.reset();
    pruefung->befund.mikrofon.reset();
    OnboardingModel model(pruefung);
    model.aktualisiere();
    OnboardingView kopie(model, false);
    richteKopieEin(kopie, rechte);
    EXPECT_TRUE(
        hinweisVersatz(rechte, kopie, OnboardingView::Reihe::mikro, "onb.mikro.keinServer"));
    beendeSauber();
}

// No accessibility bus: Enable, clicked, fails, and the reading row says why; the trust line
// of the start says no.
TEST_F(HandbuchUndRechte, OhneLesebusSagtEinschaltenWarum) {
    DbusSitzung bus; // activates nothing: no accessibility bus comes up
    ASSERT_TRUE(bus.laeuft());
    vokami.nutzeBus(bus.adresse());
    starte();
    EXPECT_TRUE(warteBis(
        [&] {
            return logText().contains(
                QStringLiteral("Bedienungshilfen vertraut: false (Tippen: ja, kein AT-SPI-Bus"));
        },
        frist))
        << logText().toStdString();
    const Fenster rechte = oeffneRechte();
    ASSERT_NE(rechte.id, 0u);

    auto pruefung = std::make_shared<FakeRechtepruefung>();
    pruefung->befund = FakeRechtepruefung::allesDa();
    pruefung->befund.lesenAn.reset();
    OnboardingModel model(pruefung);
    model.aktualisiere();
    OnboardingView kopie(model, false);
    richteKopieEin(kopie, rechte);
    // The bus is missing before the click already; the click fails and the row stays so.
    const auto reihe = OnboardingView::Reihe::vollzugriff;
    const std::optional<int> versatz = hinweisVersatz(rechte, kopie, reihe, "onb.lesen.keinBus");
    ASSERT_TRUE(versatz);
    const QString gescheitert = QStringLiteral("Bedienungshilfen: Einschalten fehlgeschlagen");
    ASSERT_FALSE(logText().contains(gescheitert));
    const QPushButton* einschalten = kopie.zeile(reihe)->aktionsKnopf();
    ASSERT_TRUE(einschalten->isVisibleTo(&kopie));
    const QPoint mitte = einschalten->mapTo(&kopie, einschalten->rect().center());
    ASSERT_NO_FATAL_FAILURE(klicke(rechte, QPointF(mitte + QPoint(0, *versatz))));
    EXPECT_TRUE(warteBis([&] { return logText().contains(gescheitert); }, frist))
        << logText().toStdString();
    EXPECT_EQ(hinweisVersatz(rechte, kopie, reihe, "onb.lesen.keinBus"), versatz);
    beendeSauber();
}
