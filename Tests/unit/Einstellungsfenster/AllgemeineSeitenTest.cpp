// The general pages: behaviour, account and update, and the HUD page.
#include "SeitenFixture.h"

#include "Vokami/Einstellungsfenster/AktualisierungSeite.h"
#include "Vokami/Einstellungsfenster/ByokKarte.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/ProfilFeld.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Fenster/Autostart.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

using Feld = SettingsModel::Feld;

// Adds nothing to SeitenFixture, whose model, services and store the tests use; it gives them a
// suite name of their own.
class AllgemeineSeiten : public SeitenFixture {};

// Whether a shown label of the page reads exactly this text.
bool zeigtText(const QWidget& seite, const QString& text) {
    // The search goes through nested children too. isVisible() also needs the parents to be shown,
    // so before the window's show() this would find nothing.
    const auto labels = seite.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QLabel* l) { return l->isVisible() && l->text() == text; });
}

TEST_F(AllgemeineSeiten, VerhaltenTabelle) {
    struct Fall {
        bool dsgvo, eigenesDiktat, sounds, verzoegerung;
    };
    // Privacy mode and own-key dictation appear in their four combinations, because they act on
    // the model card separately: one disables the choice, the other hides the card.
    const Fall faelle[] = {
        {true, false, true, true},
        {false, false, true, true},
        {false, true, false, false},
        {true, true, false, true},
    };
    auto* s = seite<VerhaltenSeite>(Kategorie::verhalten);
    ASSERT_NE(s, nullptr);
    // Needed for the isVisible() checks below, which are false for any widget whose window is not
    // shown.
    v().show();
    // One page serves all rows, so a row also checks that the page takes back what the row before
    // had set.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message()
                     << f.dsgvo << f.eigenesDiktat << f.sounds << f.verzoegerung);
        model.setze(Feld::dsgvoModus, f.dsgvo);
        // A local provider needs no key, so choosing it turns own-key dictation on.
        model.setze(Feld::byokDiktatProvider,
                    f.eigenesDiktat ? QStringLiteral("ollama") : QString());
        model.setze(Feld::soundAktiv, f.sounds);
        model.setze(Feld::startVerzoegerungAktiv, f.verzoegerung);
        EXPECT_EQ(v().kontext().byokDiktatAktiv(), f.eigenesDiktat);
        EXPECT_EQ(s->datenschutzKnopf()->aktiv(), f.dsgvo);
        EXPECT_EQ(s->schnellKnopf()->aktiv(), !f.dsgvo);
        EXPECT_EQ(s->modusKarte()->fuss()->isVisible(), f.dsgvo);
        EXPECT_EQ(s->modellKarte()->isVisible(), !f.eigenesDiktat);
        EXPECT_EQ(s->modell()->isEnabled(), !f.dsgvo);
        // The footer text follows privacy mode even in the last two rows, where the card itself is
        // hidden.
        EXPECT_EQ(s->modellKarte()->fuss()->text(),
                  Texte::text(f.dsgvo ? QStringLiteral("verhalten.diktatmodell.dsgvo")
                                      : QStringLiteral("verhalten.diktatmodell.fuss")));
        EXPECT_EQ(s->sound()->isEnabled(), f.sounds);
        // Switching the sounds off disables the choice but keeps it; the delay below likewise
        // still reads 500 ms while it is off.
        EXPECT_EQ(s->sound()->currentText(), QStringLiteral("bloom"));
        EXPECT_EQ(s->verzoegerungMs()->isEnabled(), f.verzoegerung);
        EXPECT_EQ(s->verzoegerungText()->text(), QStringLiteral("500 ms"));
        // The style sheet carries the alpha as a number from 0 to 255: 0.85 * 255 = 216.75,
        // rounded to 217. If the opacity changes, this number has to change with it.
        EXPECT_EQ(s->verzoegerungText()->styleSheet().contains(QStringLiteral("217")),
                  f.verzoegerung); // white 0.85 while on, 0.5 while off
    }
    // The mode buttons assign at once, without a question.
    s->datenschutzKnopf()->aktion();
    EXPECT_TRUE(einst().lies(Einst::dsgvoModus));
    s->schnellKnopf()->aktion();
    EXPECT_FALSE(einst().lies(Einst::dsgvoModus));
}

TEST_F(AllgemeineSeiten, LautstaerkeUndVerzoegerungInStufen) {
    auto* s = seite<VerhaltenSeite>(Kategorie::verhalten);
    EXPECT_EQ(s->lautstaerkeText()->text(),
              Texte::text(QStringLiteral("verhalten.lautstaerke.stumm")));
    EXPECT_EQ(s->lautstaerke()->maximum(), 20);
    // The slider counts in steps of 5 percent, so step 9 is stored as 45 and step 20 as 100. Its
    // two ends show words instead of a number.
    const std::pair<int, QString> faelle[] = {
        {0, Texte::text(QStringLiteral("verhalten.lautstaerke.stumm"))},
        {9, QStringLiteral("45 %")},
        {20, Texte::text(QStringLiteral("verhalten.lautstaerke.unveraendert"))},
    };
    for (const auto& [stufe, text] : faelle) {
        s->lautstaerke()->setValue(stufe);
        EXPECT_EQ(einst().lies(Einst::aufnahmeLautstaerke), stufe * 5);
        EXPECT_EQ(s->lautstaerkeText()->text(), text);
    }
    // This slider counts in steps of 100 ms, so 15 is stored as 1500. Its zero is shown as a
    // number, unlike the silent end of the volume slider.
    s->verzoegerungMs()->setValue(15);
    EXPECT_EQ(einst().lies(Einst::startVerzoegerungMs), 1500);
    EXPECT_EQ(s->verzoegerungText()->text(), QStringLiteral("1500 ms"));
    s->verzoegerungMs()->setValue(0);
    EXPECT_EQ(s->verzoegerungText()->text(), QStringLiteral("0 ms"));
}

TEST_F(AllgemeineSeiten, AutostartNurAufKlick) {
    QTemporaryDir konfig;
    ASSERT_TRUE(konfig.isValid());
    const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
    // Set before the path is asked for and before the page exists, so that the entry is written to
    // the temporary folder.
    qputenv("XDG_CONFIG_HOME", konfig.path().toUtf8());
    const QString datei = Autostart::pfad();
    // Stops the test before the first click if the path lies elsewhere; the clicks would otherwise
    // create and delete the real autostart entry of whoever runs the tests.
    ASSERT_TRUE(datei.startsWith(konfig.path()));
    auto* s = seite<VerhaltenSeite>(Kategorie::verhalten);
    v().show();

    s->autostart()->click();
    ASSERT_TRUE(QFile::exists(datei));
    QProcess pruefung;
    // Needs the desktop-file-validate tool on the PATH; if it cannot be started, waitForFinished()
    // returns false and the test fails here. Exit code 0 means the entry is a valid desktop file.
    pruefung.start(QStringLiteral("desktop-file-validate"), {datei});
    ASSERT_TRUE(pruefung.waitForFinished(10000));
    EXPECT_EQ(pruefung.exitCode(), 0) << pruefung.readAllStandardOutput().toStdString();

    // A reload that shows the switch off does not remove the entry.
    model.setze(Feld::autostart, false);
    model.lade();
    EXPECT_TRUE(QFile::exists(datei));

    // The reload left the switch off, so it is first set on. setChecked() does not count as a
    // click, and the click that follows turns the switch off and removes the entry.
    s->autostart()->setChecked(true);
    s->autostart()->click();
    EXPECT_FALSE(QFile::exists(datei));
    model.setze(Feld::autostart, true);
    // The other direction: a model value of true does not create the entry either, since only a
    // click touches the file.
    EXPECT_FALSE(QFile::exists(datei));
    qputenv("XDG_CONFIG_HOME", vorher);
}

TEST_F(AllgemeineSeiten, KontoSeiteFolgtDemKontoSofort) {
    // Comes before the page is made, so that the page starts out with its signed-in part.
    angemeldet();
    auto* s = seite<KontoSeite>(Kategorie::konto);
    ASSERT_NE(s, nullptr);
    v().show();
    EXPECT_TRUE(s->angemeldet()->isVisible());
    EXPECT_FALSE(s->abgemeldet()->isVisible());
    EXPECT_EQ(s->email()->text(), QString()); // the e-mail comes with the profile

    // Typed in two parts to show that the first key is already stored, with no Enter and no change
    // of focus.
    QTest::keyClicks(s->name(), QStringLiteral("A"));
    EXPECT_EQ(einst().lies(Einst::nutzerName), QStringLiteral("A"));
    QTest::keyClicks(s->name(), QStringLiteral("nna"));
    EXPECT_EQ(einst().lies(Einst::nutzerName), QStringLiteral("Anna"));
    QTest::keyClicks(s->signatur()->feld(), QStringLiteral("Gruß"));
    EXPECT_EQ(einst().lies(Einst::profilSignatur), QStringLiteral("Gruß"));
    EXPECT_EQ(s->signatur()->fuss(), nullptr);
    EXPECT_EQ(s->signatur()->feld()->placeholderText(),
              Texte::text(QStringLiteral("profil.signatur.ph")));

    // The same page has to switch over at once. The name and signature belong to the settings and
    // not to the account, so they stay after signing out.
    s->abmelden()->click();
    EXPECT_FALSE(konto->eingeloggt());
    EXPECT_FALSE(s->angemeldet()->isVisible());
    EXPECT_TRUE(s->abgemeldet()->isVisible());
    EXPECT_EQ(s->name()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(s->signatur()->feld()->text(), QStringLiteral("Gruß"));
    s->anmelden()->click();
    EXPECT_EQ(logins, 1);
}

TEST_F(AllgemeineSeiten, AktualisierungZeigtJedesErgebnis) {
    Updater::Ergebnis ergebnis = Updater::Ergebnis::aktuell;
    dienste.version = [] { return QStringLiteral("1.4.2"); };
    // Holds ergebnis by reference, so the loop below can change the outcome without building the
    // page again. Both services are set before the page is made.
    dienste.pruefeUpdate = [&]() -> QCoro::Task<Updater::Ergebnis> { co_return ergebnis; };
    auto* s = seite<AktualisierungSeite>(Kategorie::aktualisierung);
    ASSERT_NE(s, nullptr);
    v().show();
    EXPECT_EQ(s->version()->text(), QStringLiteral("Version 1.4.2"));
    // No status is shown until a search has been run, and no reason while updates are possible.
    EXPECT_FALSE(s->status()->isVisible());
    EXPECT_FALSE(s->grund()->isVisible());
    EXPECT_TRUE(zeigtText(*s, Texte::text(QStringLiteral("update.fuss"))));
    const std::pair<Updater::Ergebnis, const char*> faelle[] = {
        {Updater::Ergebnis::aktuell, "update.aktuell"},
        {Updater::Ergebnis::gefunden, "update.laedt"},
        {Updater::Ergebnis::fehler, "update.fehler"},
    };
    for (const auto& [e, key] : faelle) {
        ergebnis = e;
        s->suchen()->click();
        // The check is a coroutine, so its result may arrive after click() returns. The status is
        // read once the search has ended, with five seconds as the limit.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !v().kontext().aktionen().suchtUpdates(); }, 5000));
        EXPECT_TRUE(s->status()->isVisible());
        EXPECT_EQ(s->status()->text(), Texte::text(QString::fromLatin1(key)));
    }
}

TEST_F(AllgemeineSeiten, AktualisierungAusNenntDenGrund) {
    int pruefungen = 0;
    // Gives a reason why updates are off; it has to be in place before the page is built.
    dienste.updateAus = [] { return std::optional<UpdateAus>(UpdateAus::keineInstallation); };
    dienste.pruefeUpdate = [&]() -> QCoro::Task<Updater::Ergebnis> {
        ++pruefungen;
        co_return Updater::Ergebnis::fehler;
    };
    auto* s = seite<AktualisierungSeite>(Kategorie::aktualisierung);
    v().show();
    // The test sets no version of its own, and the page then shows "Version 0".
    EXPECT_EQ(s->version()->text(), QStringLiteral("Version 0"));
    EXPECT_TRUE(s->grund()->isVisible());
    EXPECT_EQ(s->grund()->text(), Texte::text(QStringLiteral("update.aus.installation")));
    // No promise of regular checks that never run.
    EXPECT_FALSE(zeigtText(*s, Texte::text(QStringLiteral("update.fuss"))));
    EXPECT_FALSE(s->suchen()->isEnabled());
    // click() on a disabled button does nothing in Qt; the counter confirms that no check is
    // started.
    s->suchen()->click();
    EXPECT_EQ(pruefungen, 0);
}

TEST_F(AllgemeineSeiten, HUDGroesseFarbeUndStile) {
    auto* s = seite<HUDSeite>(Kategorie::hud);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->groesseText()->text(), QStringLiteral("100 %"));
    // The slider counts in steps of 5 percent and runs from 12 to 32, which is 60 to 160 percent;
    // step 23, for example, is 115 % and stored as 1.15.
    for (int stufe = s->groesse()->minimum(); stufe <= s->groesse()->maximum(); ++stufe) {
        s->groesse()->setValue(stufe);
        EXPECT_EQ(s->groesseText()->text(), QString::number(stufe * 5) + QStringLiteral(" %"));
        // Compared with a tolerance because 0.05 has no exact binary form.
        EXPECT_NEAR(einst().lies(Einst::hudGroesse), stufe * 0.05, 1e-9);
    }
    EXPECT_EQ(s->groesse()->minimum() * 5, 60);
    EXPECT_EQ(s->groesse()->maximum() * 5, 160);
    EXPECT_EQ(HUDSeite::groesseLabel(1.15), QStringLiteral("115 %"));
    // The loop ended at step 32, so the preview must stand at 32 * 0.05 = 1.6.
    EXPECT_DOUBLE_EQ(s->vorschau()->groesse(), 1.6);

    // Colour: no alpha reaches the store; cancelling changes nothing.
    std::optional<QColor> antwort = QColor(0x12, 0xab, 0xef, 80);
    // Takes the place of the colour dialog. An empty optional stands for cancelling, and the
    // capture by reference lets the test change the answer between two clicks.
    s->waehleFarbe = [&](const QColor&, QWidget*) { return antwort; };
    s->farbe()->click();
    EXPECT_EQ(einst().lies(Einst::hudFarbe), QStringLiteral("#12ABEF"));
    EXPECT_EQ(s->vorschau()->farbe(), QColor(0x12, 0xab, 0xef));
    antwort.reset();
    s->farbe()->click();
    EXPECT_EQ(einst().lies(Einst::hudFarbe), QStringLiteral("#12ABEF"));

    // Styles: a stored "orb" shows "pille"; a style the preview does not know draws energie.
    speicher->setzeText(QStringLiteral("liveAnzeigeStil"), QStringLiteral("orb"));
    model.lade();
    EXPECT_EQ(s->anzeigeStil()->currentData().toString(), QStringLiteral("pille"));
    model.setze(Feld::hudStil, QStringLiteral("iris"));
    EXPECT_EQ(s->vorschau()->stil(), HUDStil::iris);
    EXPECT_EQ(s->stil()->currentData().toString(), QStringLiteral("iris"));
    model.setze(Feld::hudStil, QStringLiteral("laser"));
    EXPECT_EQ(s->vorschau()->stil(), HUDStil::energie);
    // The selection stays empty rather than showing the style the preview falls back to, so the
    // page does not claim that energie is stored.
    EXPECT_EQ(s->stil()->currentIndex(), -1);
}

} // namespace
