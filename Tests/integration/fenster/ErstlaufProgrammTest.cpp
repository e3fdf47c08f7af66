// The first-run wizard as the real program shows it at its first start, walked through
// with real X input: a language tile, Next, a typed name and Return, each checked in the
// settings file; finishing closes the wizard. On a fresh profile in an English session the
// language the wizard shows chosen is the one dictated in, whether it was clicked or not; in a
// session whose language the interface lacks, the English shown in its place is not dictated
// in unless it is clicked.
#include "EinstellungsfensterProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeRechtepruefung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einrichtung/SetupKontoSchritt.h"
#include "Vokami/Einrichtung/SetupView.h"
#include "Vokami/Einrichtung/SprachKachel.h"
#include "Vokami/Einstellungsfenster/SpracheSeite.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>

namespace {

class Erstlauf : public Einstellungsfenster {
protected:
    static bool istAssistent(const Fenster& f) {
        return !f.ohneFensterManager && f.geometrie.size() == SetupView::groesse;
    }

    // The languages of the stream's start frames so far, in order.
    QStringList streamSprachen() const {
        QStringList sprachen;
        for (const WsVerbindung* ws : backend.streams())
            for (const QString& t : ws->texte()) {
                const QJsonObject start = QJsonDocument::fromJson(t.toUtf8()).object();
                if (start.contains(QStringLiteral("sprache")))
                    sprachen << start.value(QStringLiteral("sprache")).toString();
            }
        return sprachen;
    }

    // A fresh profile in a session of `gebiet` (en_US, pt_BR …): the wizard walked with Next
    // only, or after a click on the tile `kachel`, to "Get started". Then the dictation
    // language is `erwartet` ("": automatic) in the settings, in the stream of the first
    // dictation and on the Language page.
    void erstlaufMitSprache(const std::optional<QString>& kachel, const QString& erwartet,
                            const QString& gebiet = QStringLiteral("en_US")) {
        vorlage->entferne(QStringLiteral("uiSprache"));
        vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), false);
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES"})
            zusatzUmgebung.insert(QString::fromLatin1(name), gebiet + QStringLiteral(".UTF-8"));
        zusatzUmgebung.insert(QStringLiteral("LANGUAGE"), gebiet);
        vokami.mitErstlauf();
        starte();
        const Fenster assistent = warteAufFenster(&istAssistent);
        ASSERT_NE(assistent.id, 0u) << logText().toStdString();

        // The copy speaks what the wizard shows: English first.
        auto kopieSpeicher = Speicher::imSpeicher();
        Einstellungen(kopieSpeicher).setze(Einst::uiSprache, QStringLiteral("en"));
        Texte::setzeSprache(QStringLiteral("en"));
        SetupModel model(std::make_shared<FakeRechtepruefung>());
        Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                     [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                     nullptr,
                     {}}};
        SetupView kopie(model, konto, kopieSpeicher);
        richteKopieEin(kopie, assistent);
        const QRect titel(0, kopie.seitenTitel()->mapTo(&kopie, QPoint()).y(),
                          SetupView::groesse.width(), kopie.seitenTitel()->height());
        if (kachel) {
            SprachKachel* k = nullptr;
            for (SprachKachel* c : kopie.kacheln())
                if (c->code() == *kachel) k = c;
            ASSERT_NE(k, nullptr);
            const QImage vorher = warteAufRuhe(assistent, titel);
            ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, k));
            EXPECT_TRUE(warteAufEinstellung(QStringLiteral("uiSprache"), *kachel));
            // The wizard speaks the tile's language; English it spoke before.
            if (*kachel != u"en") {
                EXPECT_TRUE(warteAufAnderesBild(assistent, titel, vorher));
            }
            kopie.waehleSprache(*kachel);
            richteKopieEin(kopie, assistent);
        }
        for (int schritt = 1; schritt <= 2; ++schritt) {
            SCOPED_TRACE(schritt);
            const QImage vorher = warteAufRuhe(assistent, titel);
            ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, kopie.weiterKnopf()));
            EXPECT_TRUE(warteAufAnderesBild(assistent, titel, vorher));
            kopie.weiterKnopf()->click();
            richteKopieEin(kopie, assistent);
        }
        ASSERT_NE(kopie.kontoSchritt(), nullptr);
        ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, kopie.kontoSchritt()->nameFeld()));
        ASSERT_TRUE(Xdotool::tippe(QStringLiteral("Ada")));
        EXPECT_TRUE(warteAufEinstellung(QStringLiteral("nutzerName"), QStringLiteral("Ada")));
        ASSERT_NO_FATAL_FAILURE(klicke(assistent, &kopie, kopie.fertigKnopf()));
        EXPECT_TRUE(warteAufEinstellung(QStringLiteral("setupErledigt"), true));
        ASSERT_TRUE(warteBisWeg(&istAssistent)) << logText().toStdString();
        EXPECT_EQ(einstellung(QStringLiteral("sprache")), QJsonValue(erwartet));
        const QString oberflaeche = kachel.value_or(QStringLiteral("en"));
        EXPECT_EQ(einstellung(QStringLiteral("uiSprache")), QJsonValue(oberflaeche));

        // The first dictation: its stream opens in that language.
        const qsizetype vorher = streamSprachen().size();
        const qsizetype gestartet = logText().count(QStringLiteral("Aufnahme gestartet"));
        XTastatur tastatur;
        const int strg = tastatur.keycode("Control_L");
        tastatur.druecke(strg);
        const bool geoeffnet = warteBis([&] { return streamSprachen().size() > vorher; }, frist);
        tastatur.lasse(strg);
        ASSERT_TRUE(geoeffnet) << logText().toStdString();
        EXPECT_GT(logText().count(QStringLiteral("Aufnahme gestartet")), gestartet);
        EXPECT_EQ(streamSprachen().value(vorher), erwartet)
            << streamSprachen().join(u',').toStdString();

        // The Language page shows it: on the screen its dictation box looks like the
        // interface language's box beside it, which shows the interface language (as the
        // page's copy over the program's settings has them); "Automatic" looks unlike it.
        const Fenster panel = oeffneStatusPanel();
        ASSERT_NE(panel.id, 0u);
        klickeImStatusPanel(panel, StatusPanelZiel::einstellungen);
        const Fenster fenster = warteAufFenster(&istEinstellungen);
        ASSERT_NE(fenster.id, 0u) << logText().toStdString();
        Texte::setzeSprache(oberflaeche);
        EinstellungsKopie seiten(gespeichert());
        richteKopieEin(seiten.view, fenster);
        ASSERT_NO_FATAL_FAILURE(zeige(fenster, seiten, Kategorie::sprache));
        SpracheSeite* sprache = seiten.seite<SpracheSeite>(Kategorie::sprache);
        ASSERT_NE(sprache, nullptr);
        EXPECT_EQ(sprache->diktat()->currentData().toString(), erwartet);
        EXPECT_EQ(sprache->oberflaeche()->currentData().toString(), oberflaeche);
        const QRect diktat = seiten.ort(sprache->diktat());
        const QRect app = seiten.ort(sprache->oberflaeche());
        ASSERT_EQ(diktat.size(), app.size());
        if (erwartet.isEmpty()) {
            EXPECT_EQ(sprache->diktat()->currentText(), Texte::text(QStringLiteral("lang.auto")));
            warteAufRuhe(fenster, diktat);
            EXPECT_NE(bild(fenster, diktat), bild(fenster, app));
        } else {
            erwarteBild(
                fenster, diktat, [&] { return bild(fenster, app); },
                QStringLiteral("diktatsprache-") + erwartet);
        }
        beendeSauber();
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

// Next only: the pre-selected English is the dictation language.
TEST_F(Erstlauf, VorgewaehlteSpracheWirdDiktiert) {
    erstlaufMitSprache(std::nullopt, QStringLiteral("en"));
}

// German picked on the first step: German.
TEST_F(Erstlauf, GewaehlteSpracheWirdDiktiert) {
    erstlaufMitSprache(QStringLiteral("de"), QStringLiteral("de"));
}

// A Brazilian desktop, Next only: the interface shows English, the recogniser tells the
// language; English clicked: English.
TEST_F(Erstlauf, FremdeDesktopspracheBleibtAutomatisch) {
    erstlaufMitSprache(std::nullopt, QString(), QStringLiteral("pt_BR"));
}

TEST_F(Erstlauf, FremdeDesktopspracheMitGeklickterKachel) {
    erstlaufMitSprache(QStringLiteral("en"), QStringLiteral("en"), QStringLiteral("pt_BR"));
}
