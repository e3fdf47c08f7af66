// The settings window's pages and fields with real X input: every sidebar row takes a click
// and keys typed into the fields reach the settings file; switches and snippets follow real
// clicks; a wheel turned over a page's controls scrolls the page and changes no setting.
#include "EinstellungsfensterProgramm.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/HUDSeite.h"
#include "Vokami/Einstellungsfenster/KontoSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Einstellungsfenster/TextbausteinSeite.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "Vokami/Einstellungsfenster/VokabularSeite.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QColor>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <vector>

namespace {

bool fastGleich(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

} // namespace

// Every sidebar row takes a click, in the middle or at its far right end, and shows its
// page; keys typed into a page's fields and a hotkey recorded from a real key press reach
// the settings file.
TEST_F(Einstellungsfenster, JedeSeitePerKlickUndEingabenLandenInDerDatei) {
    const Fenster fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    pruefeEingabe(fenster);

    EinstellungsKopie kopie(vorlage);
    richteKopieEin(kopie.view, fenster);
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
             const QImage vorher = warteAufRuhe(fenster, kopie.ort(zeile));
             ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->aendernKnopf()));
             // The row shows that it waits for a key.
             ASSERT_TRUE(warteAufAnderesBild(fenster, kopie.ort(zeile), vorher));
             const QJsonValue alt = einstellung(QStringLiteral("diktatHotkey"));
             ASSERT_TRUE(Xdotool::taste({QStringLiteral("F8")}));
             ASSERT_TRUE(warteBis(
                 [&] { return einstellung(QStringLiteral("diktatHotkey")) != alt; }, frist))
                 << logText().toStdString();
             const Hotkey neu = Einstellungen(gespeichert()).lies(Einst::diktatHotkey);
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
            const QRect r = kopie.ort(zeile);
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
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;

    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::verhalten));
    const bool toene = Einstellungen(gespeichert()).lies(Einst::soundAktiv);
    ASSERT_NO_FATAL_FAILURE(
        klicke(fenster, &kopie.view, kopie.seite<VerhaltenSeite>(Kategorie::verhalten)->sounds()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("soundAktiv"), !toene))
        << logText().toStdString();

    ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, Kategorie::bausteine));
    const auto bausteine = [&] { return Einstellungen(gespeichert()).lies(Einst::textbausteine); };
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

// The wheel over the behaviour and HUD pages' sliders and combo boxes scrolls the page; no
// value moves and nothing is written. A switch clicked afterwards is written, so every wheel
// step before it has been handled by then.
TEST_F(Einstellungsfenster, RadUeberReglernAendertNichts) {
    vorlage->setzeGanzzahl(QStringLiteral("startVerzoegerungMs"), 1500);
    vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), true);
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;

    struct Seite {
        Kategorie kategorie;
        QString zeuge;                              // the setting the closing click writes
        std::function<QWidget*(QWidget*)> schalter; // that click's switch
    };
    const Seite seiten[] = {
        {Kategorie::verhalten, QStringLiteral("soundAktiv"),
         [](QWidget* s) -> QWidget* { return static_cast<VerhaltenSeite*>(s)->sounds(); }},
        {Kategorie::hud, QStringLiteral("livePilleAktiv"),
         [](QWidget* s) -> QWidget* { return static_cast<HUDSeite*>(s)->pille(); }},
    };
    for (const Seite& s : seiten) {
        SCOPED_TRACE(s.kategorie.name().toStdString());
        ASSERT_NO_FATAL_FAILURE(zeige(fenster, kopie, s.kategorie));
        QWidget* seite = kopie.seite<QWidget>(s.kategorie);
        ASSERT_NE(seite, nullptr);
        QJsonObject vorher = vokami.einstellungen();
        ASSERT_FALSE(vorher.isEmpty());
        ASSERT_NO_FATAL_FAILURE(dreheRadUeberReglern(fenster, kopie, seite));

        const QJsonValue zeuge = einstellung(s.zeuge);
        ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, s.schalter(seite)));
        ASSERT_TRUE(warteBis([&] { return einstellung(s.zeuge) != zeuge; }, frist))
            << logText().toStdString();
        QJsonObject nachher = vokami.einstellungen();
        vorher.remove(s.zeuge);
        nachher.remove(s.zeuge);
        for (auto it = nachher.begin(); it != nachher.end(); ++it)
            EXPECT_EQ(it.value(), vorher.value(it.key())) << it.key().toStdString();
        EXPECT_EQ(nachher.size(), vorher.size());
    }
    beendeSauber();
}
