// The settings window of the real program, opened from the status panel's button and
// driven with real X input: every sidebar row takes a click (in the middle or at its far
// right end), and keys typed into its fields and a recorded hotkey reach the settings file.
#include "EchtesProgramm.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Einstellungsfenster/TextbausteinSeite.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Einstellungsfenster/VokabularSeite.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

// Pages read the key store while they are built: a fake one for the copy's lifetime.
struct Tresorattrappe {
    Tresorattrappe() { SchluesselTresor::installiere(std::make_unique<FakeGeheimnisSpeicher>()); }
    ~Tresorattrappe() { SchluesselTresor::installiere(nullptr); }
};

// The settings window as the program builds it, for where its controls lie.
struct EinstellungsKopie {
    explicit EinstellungsKopie(std::shared_ptr<Speicher> speicher)
        : model(std::move(speicher), nullptr, [] { return false; }) {}

    // The page, chosen and laid out as the window shows it.
    template <typename Seite> Seite* seite(Kategorie k) {
        view.waehle(k);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return qobject_cast<Seite*>(view.seite(k));
    }

    // Where each page shows its title; the pages below may move on their own (the HUD
    // page's preview does).
    QRect titelZeile() const {
        const QWidget* titel = view.seitenTitel(Kategorie::tasten);
        return {210, titel->mapTo(&view, QPoint()).y(), 1000 - 210, titel->height()};
    }

    Tresorattrappe tresor;
    SettingsModel model;
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
    SettingsView view{model, konto, [] {}, {}};
};

bool fastGleich(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

class Einstellungsfenster : public EchtesProgramm {
protected:
    // The settings window as a user opens it: the status panel's button.
    Fenster oeffneEinstellungen() {
        starte();
        const Fenster panel = oeffneStatusPanel();
        if (panel.id == 0) return {};
        klickeImStatusPanel(panel, StatusPanelZiel::einstellungen);
        const Fenster fenster = warteAufFenster(&istEinstellungen);
        EXPECT_TRUE(warteBisWeg(&istStatusPanel));
        return fenster;
    }
};

} // namespace

TEST_F(Einstellungsfenster, JedeSeitePerKlickUndEingabenLandenInDerDatei) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    pruefeEingabe(fenster);

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    const auto rechteck = [&](const QWidget* w) {
        return QRect(w->mapTo(&kopie.view, QPoint()), w->size());
    };
    const QRect titelZeile = kopie.titelZeile();

    struct Seite {
        Kategorie kategorie;
        std::function<void()> dann; // what the test does on the page once it shows
    };
    const auto tippeInFeld = [&](QWidget* feld, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, feld));
        ASSERT_TRUE(Xdotool::tippe(text));
    };
    const std::vector<Seite> seiten = {
        {Kategorie::mikrofon, {}},
        {Kategorie::sprache, {}},
        {Kategorie::schreibstil, {}},
        {Kategorie::vokabular,
         [&] {
             ASSERT_NO_FATAL_FAILURE(
                 tippeInFeld(kopie.seite<VokabularSeite>(Kategorie::vokabular)->editor(),
                             QStringLiteral("Kobold")));
             EXPECT_TRUE(warteAufEinstellung(QStringLiteral("vokabular"), QStringLiteral("Kobold")))
                 << einstellung(QStringLiteral("vokabular")).toString().toStdString();
             // Each stored keystroke leaves the caret where it was: a key typed at the start
             // lands at the start.
             ASSERT_TRUE(Xdotool::taste({QStringLiteral("Home")}));
             ASSERT_TRUE(Xdotool::tippe(QStringLiteral("X")));
             EXPECT_TRUE(
                 warteAufEinstellung(QStringLiteral("vokabular"), QStringLiteral("XKobold")))
                 << einstellung(QStringLiteral("vokabular")).toString().toStdString();
         }},
        {Kategorie::bausteine, {}},
        {Kategorie::faehigkeiten, {}},
        {Kategorie::verzeichnisse, {}},
        {Kategorie::mcp, {}},
        {Kategorie::hud, {}},
        {Kategorie::verhalten, {}},
        {Kategorie::konto,
         [&] {
             ASSERT_NO_FATAL_FAILURE(tippeInFeld(kopie.seite<KontoSeite>(Kategorie::konto)->name(),
                                                 QStringLiteral("Ada")));
             EXPECT_TRUE(warteAufEinstellung(QStringLiteral("nutzerName"), QStringLiteral("Ada")))
                 << einstellung(QStringLiteral("nutzerName")).toString().toStdString();
         }},
        {Kategorie::aktualisierung, {}},
        // Last: the window opens on it. A hotkey recorded from a real key press.
        {Kategorie::tasten,
         [&] {
             const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->diktat();
             const QImage vorher = warteAufRuhe(fenster, rechteck(zeile));
             ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->aendernKnopf()));
             // The row shows that it waits for a key.
             ASSERT_TRUE(warteAufAnderesBild(fenster, rechteck(zeile), vorher));
             const QJsonValue alt = einstellung(QStringLiteral("diktatHotkey"));
             ASSERT_TRUE(Xdotool::taste({QStringLiteral("F8")}));
             ASSERT_TRUE(warteBis(
                 [&] { return einstellung(QStringLiteral("diktatHotkey")) != alt; }, frist))
                 << logText().toStdString();
             const Hotkey neu = Einstellungen(gespeichert()).diktatHotkey();
             EXPECT_EQ(neu.keyCode, 100) << neu.name.toStdString();
         }},
    };
    ASSERT_EQ(seiten.size(), std::size_t(Kategorie::anzahl));

    bool ganzRechts = false;
    for (const Seite& s : seiten) {
        SCOPED_TRACE(s.kategorie.name().toStdString());
        const NavZeile* zeile = kopie.view.navZeile(s.kategorie);
        const QImage vorher = warteAufRuhe(fenster, titelZeile);
        // Every other row is clicked at its far right end: the whole row takes the click.
        if (ganzRechts) {
            const QRect r = rechteck(zeile);
            ASSERT_NO_FATAL_FAILURE(klicke(fenster, QPointF(r.right() - 2, r.center().y())));
        } else {
            ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile));
        }
        ganzRechts = !ganzRechts;
        EXPECT_TRUE(warteAufAnderesBild(fenster, titelZeile, vorher)) << logText().toStdString();
        // The row shows the selection bar at its leading edge.
        const QRect balken(zeile->mapTo(&kopie.view, QPoint(1, zeile->height() / 2)), QSize(1, 1));
        QColor farbe;
        EXPECT_TRUE(warteBis(
            [&] {
                farbe = bild(fenster, balken).pixelColor(0, 0);
                return fastGleich(farbe, Stil::akzent());
            },
            frist))
            << farbe.name().toStdString() << logText().toStdString();
        if (s.dann) {
            ASSERT_NO_FATAL_FAILURE(s.dann());
        }
    }
    beendeSauber();
}

// A switch of the behaviour page and a snippet added, named by its trigger and deleted again,
// each with real clicks and keys; every step reaches the settings file.
TEST_F(Einstellungsfenster, SchalterUndTextbausteinMitEchterEingabe) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
    const QRect titel = kopie.titelZeile();
    const auto zeige = [&](Kategorie k) {
        const QImage vorher = warteAufRuhe(fenster, titel);
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, kopie.view.navZeile(k)));
        ASSERT_TRUE(warteAufAnderesBild(fenster, titel, vorher)) << logText().toStdString();
    };

    ASSERT_NO_FATAL_FAILURE(zeige(Kategorie::verhalten));
    const bool toene = Einstellungen(gespeichert()).soundAktiv();
    ASSERT_NO_FATAL_FAILURE(
        klicke(fenster, &kopie.view, kopie.seite<VerhaltenSeite>(Kategorie::verhalten)->sounds()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("soundAktiv"), !toene))
        << logText().toStdString();

    ASSERT_NO_FATAL_FAILURE(zeige(Kategorie::bausteine));
    const auto bausteine = [&] { return Einstellungen(gespeichert()).textbausteine(); };
    const qsizetype anzahl = bausteine().size();
    auto* seite = kopie.seite<TextbausteinSeite>(Kategorie::bausteine);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, seite->hinzufuegen()));
    ASSERT_TRUE(warteBis([&] { return bausteine().size() == anzahl + 1; }, frist))
        << logText().toStdString();
    // The copy shows the same cards as the window, so it knows where the new one lies.
    const QList<Textbaustein> mitNeuem = bausteine();
    kopie.model.setze(SettingsModel::Feld::textbausteine, QVariant::fromValue(mitNeuem));
    const TextbausteinSeite::Karte karte =
        kopie.seite<TextbausteinSeite>(Kategorie::bausteine)->karte(mitNeuem.last().id);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, karte.ausloeser));
    ASSERT_TRUE(Xdotool::tippe(QStringLiteral("kobold")));
    EXPECT_TRUE(warteBis(
        [&] {
            const auto jetzt = bausteine();
            return jetzt.size() == anzahl + 1 && jetzt.last().ausloeser == QStringLiteral("kobold");
        },
        frist))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, karte.loeschen));
    EXPECT_TRUE(warteBis([&] { return bausteine().size() == anzahl; }, frist))
        << logText().toStdString();
    beendeSauber();
}
