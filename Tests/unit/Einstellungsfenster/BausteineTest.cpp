// The building blocks of the settings pages: key field, card, sidebar row, hotkey row,
// mode buttons and the binding of a text field.
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/BildVergleich.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/SchluesselFeld.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Malen/Renderlauf.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Icons/IconSchild.h"
#include "VokamiCore/Icons/IconTempo.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Feld = SettingsModel::Feld;

TEST(SchluesselFeld, SchreibtJedenTastendruckOhneEchoUndOhneLog) {
    // A string this distinctive would not turn up by chance, so one search for it in the display
    // text and one in the log is enough to show that a key got out.
    const QString marke = QStringLiteral("MARKE-gsk-4711");
    SchluesselFeld feld(QStringLiteral("API-Key"));
    QString bindung;
    // Counting the calls separates one write per key from repeated ones: the marker has 14
    // characters, so typing gives 14 writes, and the single key in the middle makes it 15.
    int schreibungen = 0;
    // The owner writes the binding and shows it again, as a page does.
    feld.beiEingabe = [&](const QString& t) {
        bindung = t;
        ++schreibungen;
        // zeige() runs while the field is still reporting the edit. It must not report again, or
        // each key would count more than once, and it must not disturb the caret.
        feld.zeige(bindung);
    };
    feld.show();
    QTest::keyClicks(&feld, marke);
    EXPECT_EQ(schreibungen, marke.size());
    EXPECT_EQ(bindung, marke);
    // Typing in the middle: the caret stays behind the new character.
    feld.setCursorPosition(3);
    // Typed at position 3, the x gives "MARxKE-gsk-4711" with the caret at 4. A plain
    // QLineEdit::setText() would send the caret to the end, at 15, and the next character would
    // land there.
    QTest::keyClick(&feld, Qt::Key_X);
    EXPECT_EQ(bindung, marke.left(3) + u'x' + marke.mid(3));
    EXPECT_EQ(feld.cursorPosition(), 4);
    // Masked, frameless.
    EXPECT_EQ(feld.echoMode(), QLineEdit::Password);
    EXPECT_FALSE(feld.displayText().contains(QStringLiteral("MARKE")));
    EXPECT_FALSE(feld.hasFrame());
    // Emptied from outside: the placeholder shows, and no edit is reported back.
    feld.zeige(QString());
    EXPECT_TRUE(feld.text().isEmpty());
    EXPECT_EQ(feld.placeholderText(), QStringLiteral("API-Key"));
    // Still 15: the emptying by zeige() has not called beiEingabe, so showing a value can never be
    // taken for the user deleting it.
    EXPECT_EQ(schreibungen, marke.size() + 1);

    // One line is written first, so the search below runs on a log that has been written to.
    log().schreibe(QStringLiteral("Probe"));
    QFile datei(geschriebenesLog());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_FALSE(datei.readAll().contains("MARKE"));
}

TEST(Karte, TitelInGrossbuchstabenUnabhaengigVomGebietsschema) {
    // The capital form is one character longer than the source, because ß becomes SS. Code around
    // the title must not expect equal lengths.
    EXPECT_EQ(Karte::titelText(QStringLiteral("straße")), QStringLiteral("STRASSE"));
    const QLocale vorher;
    // Turkish rules turn a small i into a dotted capital İ, so a title built with the default
    // locale would read "TİTLE" here.
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    Karte karte(QStringLiteral("title"), QStringLiteral("Fuß bleibt"));
    // The old locale comes back before the first assertion, because a failing ASSERT leaves the
    // test at once and would carry Turkish rules into the tests after it.
    QLocale::setDefault(vorher);
    ASSERT_NE(karte.titel(), nullptr);
    EXPECT_EQ(karte.titel()->text(), QStringLiteral("TITLE"));
    EXPECT_EQ(karte.fuss()->text(), QStringLiteral("Fuß bleibt"));
    EXPECT_TRUE(karte.fuss()->wordWrap());
    // Without a title or footnote the accessors give null instead of an empty label, so callers
    // have to check before they use them.
    Karte nackt(std::nullopt, std::nullopt);
    EXPECT_EQ(nackt.titel(), nullptr);
    EXPECT_EQ(nackt.fuss(), nullptr);
}

TEST(NavZeile, KlickGanzRechtsTipptEinmal) {
    NavZeile zeile(Kategorie::mikrofon);
    zeile.resize(190, 33);
    int getippt = 0;
    zeile.tippen = [&] { ++getippt; };
    // The row is 190 wide, so its last pixel column is 189 and this click lands one pixel before
    // it. The whole width has to react, not only the part under icon and text.
    QTest::mouseClick(&zeile, Qt::LeftButton, {}, QPoint(188, 16));
    EXPECT_EQ(getippt, 1);
    // A press that leaves the row before its release is no tap.
    QTest::mousePress(&zeile, Qt::LeftButton, {}, QPoint(20, 16));
    QTest::mouseRelease(&zeile, Qt::LeftButton, {}, QPoint(400, 16));
    EXPECT_EQ(getippt, 1);
}

TEST(Bindung, TextfeldSchreibtNurNutzereingabenUndBehaeltDenCursor) {
    auto speicher = Speicher::imSpeicher();
    SettingsModel model(speicher, nullptr, [] { return false; });
    QLineEdit feld;
    Bindung::text(&feld, model, Feld::vokabular);
    feld.show();
    QTest::keyClicks(&feld, QStringLiteral("Qt"));
    // Reading through a separate Einstellungen on the same store shows that the typed text went
    // past the model into storage.
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::vokabular), QStringLiteral("Qt"));
    feld.setCursorPosition(1);
    // The spy starts after the typing, so it records only what the two loads below announce.
    QSignalSpy spion(&model, &SettingsModel::geaendert);
    model.lade(); // shows the same text: the caret stays, nothing is stored again
    EXPECT_EQ(feld.cursorPosition(), 1);
    // This write goes round the model, so the field can learn of the new text only through the
    // next lade().
    Einstellungen(speicher).setze(Einst::vokabular, QStringLiteral("Kubernetes"));
    const QStringList vorher = speicher->schluessel();
    model.lade();
    EXPECT_EQ(feld.text(), QStringLiteral("Kubernetes"));
    EXPECT_EQ(speicher->schluessel(), vorher);
    int vokabularAenderungen = 0;
    // The signal carries the field as its first argument, and a load may announce other fields
    // too, so only the vocabulary is counted.
    for (const auto& args : spion)
        if (args.at(0).value<Feld>() == Feld::vokabular) ++vokabularAenderungen;
    EXPECT_EQ(vokabularAenderungen, 2); // one per loading, none echoed from the field
}

// Reference pictures, drawn in render mode (solid surfaces, end states at once).
class Bilder : public ::testing::Test {
protected:
    // Both are static switches and must be set before a test builds its widgets. The pictures
    // contain German labels, so the language is part of what is compared.
    Bilder() {
        Renderlauf::setzeAktiv(true);
        Texte::setzeSprache(QStringLiteral("de"));
    }
    // Render mode is switched off after each test so that tests outside this fixture do not run in
    // it.
    ~Bilder() override { Renderlauf::setzeAktiv(false); }

    // A surface of the settings window holding w.
    static QImage auf(QWidget* w, QSize groesse) {
        GlasFlaeche flaeche(GlasFlaeche::Material::unterFenster, true);
        flaeche.setStyleSheet(Stil::stylesheet());
        auto* spalte = new QVBoxLayout(&flaeche);
        spalte->setContentsMargins(20, 20, 20, 20);
        // The layout makes w a child of the surface, which is destroyed when this function
        // returns. Callers must therefore create w with new, make their checks on it before
        // calling auf(), and not touch it afterwards.
        spalte->addWidget(w);
        // The stretch takes the spare height, so w stays at the top instead of being pulled to the
        // full surface. With margins of 20, a surface 420 wide leaves w 380.
        spalte->addStretch(1);
        flaeche.resize(groesse);
        flaeche.show();
        // Pending layout and show events have to run first, or the grab could catch widgets
        // without their final geometry.
        QCoreApplication::processEvents();
        return flaeche.grab().toImage();
    }
};

TEST_F(Bilder, Karten) {
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);
    auto* mit = new Karte(QStringLiteral("Rohtext"),
                          QStringLiteral("Eine lange Fußnote, die über mehrere Zeilen umbricht, "
                                         "weil sie breiter ist als die Karte selbst."));
    mit->fuegeHinzu(new QLabel(QStringLiteral("Inhalt mit Titel und Fußnote")));
    auto* ohne = new Karte(std::nullopt, std::nullopt);
    ohne->fuegeHinzu(new QLabel(QStringLiteral("Nur die Karte")));
    spalte->addWidget(mit);
    spalte->addWidget(ohne);
    const auto e =
        BildVergleich::pruefe(auf(inhalt, {420, 300}), QStringLiteral("einstellungen-karten"));
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}

TEST_F(Bilder, TastenZeileBeimAufnehmen) {
    auto* zeile = new TastenZeile(Texte::text(QStringLiteral("tasten.diktat")), [] {});
    // While a key is being captured, the prompt stands in place of the key name passed here, and
    // the button is locked so that a second capture cannot be started from it.
    zeile->zeige(QStringLiteral("Linke Strg"), true);
    EXPECT_EQ(zeile->status()->text(), Texte::text(QStringLiteral("tasten.druecke")));
    EXPECT_EQ(zeile->aendernKnopf()->text(), QStringLiteral("…"));
    EXPECT_FALSE(zeile->aendernKnopf()->isEnabled());
    const auto e = BildVergleich::pruefe(auf(zeile, {460, 80}),
                                         QStringLiteral("einstellungen-tastenzeile-aufnahme"));
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}

TEST_F(Bilder, ModusKnoepfeBeideRichtungen) {
    for (bool datenschutz : {true, false}) {
        SCOPED_TRACE(datenschutz);
        // The row is built anew in each pass, because auf() destroys the one it was given.
        auto* reihe = new QWidget;
        auto* l = new QHBoxLayout(reihe);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(12);
        auto* schild = new ModusKnopf([](const QRectF& r) { return IconSchild::path(r); },
                                      QStringLiteral("Datenschutz"));
        auto* tempo = new ModusKnopf([](const QRectF& r) { return IconTempo::path(r); },
                                     QStringLiteral("Schnell"));
        schild->setzeAktiv(datenschutz);
        // The two buttons get opposite states, so each picture shows exactly one of them active.
        tempo->setzeAktiv(!datenschutz);
        l->addWidget(schild);
        l->addWidget(tempo);
        const auto e = BildVergleich::pruefe(
            auf(reihe, {420, 140}), datenschutz ? QStringLiteral("einstellungen-modus-datenschutz")
                                                : QStringLiteral("einstellungen-modus-schnell"));
        EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
    }
}

TEST_F(Bilder, TastenSeite) {
    for (const char* sprache : {"de", "ja"}) {
        SCOPED_TRACE(sprache);
        // The language is set before the view exists, so its labels are created in it. Store,
        // model, account and view are new for each language.
        Texte::setzeSprache(QString::fromLatin1(sprache));
        auto speicher = Speicher::imSpeicher();
        Einstellungen(speicher).setze(Einst::glasEffektAktiv, false);
        SettingsModel model(speicher, nullptr, [] { return false; });
        Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                     [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                     nullptr,
                     {}}};
        // Declared last, the view is destroyed before the model and the account it was given. No
        // page is selected, so the picture shows the one the view opens with.
        SettingsView view(model, konto, [] {}, {});
        view.resize(1000, 780);
        view.show();
        QCoreApplication::processEvents();
        const auto e =
            BildVergleich::pruefe(view.grab().toImage(), QStringLiteral("einstellungen-tasten-") +
                                                             QString::fromLatin1(sprache));
        EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
    }
    Texte::setzeSprache(QStringLiteral("de"));
}

} // namespace
