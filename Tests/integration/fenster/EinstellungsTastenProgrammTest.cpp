// Hotkeys recorded in the settings window with real X input: a key that types or edits text
// is refused and the recording goes on; Escape cancels and keeps the old key; a recorded key
// starts a dictation from its next press; a raw-text key is recorded and removed again. And
// the window that records them, closed and opened again: the same window, its values fresh.
#include "EinstellungsfensterProgramm.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QPushButton>

#include <optional>
#include <vector>

// Backspace pressed while a hotkey is recorded is refused, named in the row, and the
// recording goes on: the next key is the one recorded.
TEST_F(Einstellungsfenster, RuecktasteAlleinIstKeinHotkey) {
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    const QJsonValue alt = einstellung(QStringLiteral("aktionHotkey"));
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->aktion();
    const QRect reihe = kopie.ort(zeile);

    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile));
    QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("BackSpace")}));
    // The row names the refused key; the log says why.
    ASSERT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    EXPECT_TRUE(warteBis(
        [&] {
            return logText().contains(QLatin1String("Hotkey abgelehnt, tippt oder bearbeitet"));
        },
        frist))
        << logText().toStdString();
    EXPECT_EQ(einstellung(QStringLiteral("aktionHotkey")), alt);

    ASSERT_NO_FATAL_FAILURE(
        nimmTasteAuf(QStringLiteral("F9"), QStringLiteral("aktionHotkey"), alt));
    EXPECT_EQ(Einstellungen(gespeichert()).lies(Einst::aktionHotkey).keyCode, 101);
    beendeSauber();
}

// A raw-text hotkey recorded from a real key press and removed with a real click on its row's
// remove button: the settings file holds it, then no longer does, and the other hotkeys stay
// as they were throughout.
TEST_F(Einstellungsfenster, RohtextHotkeyEntfernenMitEchterEingabe) {
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->rohtext();
    const QRect reihe = kopie.ort(zeile);
    ASSERT_FALSE(Einstellungen(gespeichert()).lies(Einst::rohtextHotkey).has_value());
    const QJsonValue ohne = einstellung(QStringLiteral("rohtextHotkey"));
    const auto andere = [&] {
        const Einstellungen e(gespeichert());
        return std::vector<Hotkey>{e.lies(Einst::diktatHotkey), e.lies(Einst::aktionHotkey),
                                   e.lies(Einst::lockHotkey)};
    };
    const std::vector<Hotkey> vorherAndere = andere();

    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile));
    QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(
        nimmTasteAuf(QStringLiteral("F9"), QStringLiteral("rohtextHotkey"), ohne));
    const std::optional<Hotkey> roh = Einstellungen(gespeichert()).lies(Einst::rohtextHotkey);
    ASSERT_TRUE(roh.has_value());
    EXPECT_EQ(roh->keyCode, 101) << roh->name.toStdString();
    EXPECT_EQ(andere(), vorherAndere);
    // The row now shows the key and its remove button; the copy learns that the key is set.
    ASSERT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    kopie.model.setze(SettingsModel::Feld::rohtextName, roh->name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_TRUE(zeile->entfernenKnopf()->isVisibleTo(&kopie.view));

    vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->entfernenKnopf()));
    ASSERT_TRUE(warteBis(
        [&] { return !Einstellungen(gespeichert()).lies(Einst::rohtextHotkey).has_value(); },
        frist))
        << logText().toStdString();
    EXPECT_EQ(andere(), vorherAndere);
    // The row says the key is off again: the click reached the window, not just the file.
    EXPECT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    beendeSauber();
}

// Keys that type or edit text, pressed alone or with Shift alone while the raw-text key is
// recorded: each is refused, named in the row and in the log, and the stored key stays; the
// recording goes on. F9, a key that may stand alone, then becomes the raw-text key.
TEST_F(Einstellungsfenster, TextTastenAbgelehntFunktionstasteWirdRohtextHotkey) {
    Einstellungen(vorlage).setze(Einst::rohtextHotkey,
                                 Hotkey{15, Tastennamen::flagControl | Tastennamen::flagShift,
                                        false, QStringLiteral("⌃⇧R")});
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->rohtext();
    const QRect reihe = kopie.ort(zeile);
    const QJsonValue alt = einstellung(QStringLiteral("rohtextHotkey"));
    ASSERT_EQ(Einstellungen(gespeichert()).lies(Einst::rohtextHotkey)->keyCode, 15);
    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile));

    struct Taste {
        const char* gedrueckt; // as xdotool names it
        qint64 keyCode;
        quint64 modifier;
    };
    constexpr quint64 umschalt = Tastennamen::flagShift;
    const Taste tasten[] = {
        {"Insert", 114, 0},       {"Delete", 117, 0},
        {"Home", 115, 0},         {"End", 119, 0},
        {"Prior", 116, 0},        {"Next", 121, 0},
        {"Left", 123, 0},         {"Right", 124, 0},
        {"Up", 126, 0},           {"Down", 125, 0},
        {"Tab", 48, 0},           {"Return", 36, 0},
        {"KP_Enter", 76, 0},      {"space", 49, 0},
        {"shift+a", 0, umschalt}, {"shift+Insert", 114, umschalt},
    };
    QString zuvorGezeigt;
    for (const Taste& t : tasten) {
        SCOPED_TRACE(t.gedrueckt);
        // The row names each refused key; two alike in a row would leave it unchanged.
        const QString gezeigt = Tastennamen::anzeige(t.keyCode, t.modifier, false);
        ASSERT_NE(gezeigt, zuvorGezeigt);
        zuvorGezeigt = gezeigt;
        const QString logZeile =
            QStringLiteral("Hotkey abgelehnt, tippt oder bearbeitet Text: ") +
            (t.modifier ? Tastennamen::kombiName(quint16(t.keyCode), t.modifier)
                        : Tastennamen::zeichen(quint16(t.keyCode))) +
            u'\n';
        const qsizetype geloggt = logText().count(logZeile);
        const QImage vorher = warteAufRuhe(fenster, reihe);
        ASSERT_TRUE(Xdotool::taste({QString::fromLatin1(t.gedrueckt)}));
        EXPECT_TRUE(warteBis([&] { return logText().count(logZeile) > geloggt; }, frist))
            << logZeile.toStdString() << logText().toStdString();
        EXPECT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
        EXPECT_EQ(einstellung(QStringLiteral("rohtextHotkey")), alt);
    }

    const QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(
        nimmTasteAuf(QStringLiteral("F9"), QStringLiteral("rohtextHotkey"), alt));
    const std::optional<Hotkey> roh = Einstellungen(gespeichert()).lies(Einst::rohtextHotkey);
    ASSERT_TRUE(roh.has_value());
    EXPECT_EQ(roh->keyCode, 101) << roh->name.toStdString();
    EXPECT_EQ(roh->modifiers, 0u);
    EXPECT_FALSE(roh->istModifierTaste);
    EXPECT_TRUE(
        warteBis([&] { return logText().contains(QStringLiteral("Neuer Hotkey: F9\n")); }, frist))
        << logText().toStdString();
    // The row shows the new key, no longer the request for one.
    EXPECT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    beendeSauber();
}

// Escape while the dictation key is recorded ends the recording: the file keeps the old key
// and that key, held, starts a dictation again. F8 recorded next starts one from its next
// press.
TEST_F(Einstellungsfenster, AbbruchBehaeltDenHotkeyUndNeuerWirktAbDemNaechstenDruck) {
    Fenster fenster;
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    EinstellungsKopie& kopie = *fensterKopie;
    ASSERT_EQ(Einstellungen(gespeichert()).lies(Einst::diktatHotkey), Hotkey::diktatStandard());
    const QJsonValue alt = einstellung(QStringLiteral("diktatHotkey"));
    const TastenZeile* zeile = kopie.seite<TastenSeite>(Kategorie::tasten)->diktat();
    const QRect reihe = kopie.ort(zeile);

    // Held until the program has started a dictation, then let go: each start is followed
    // by its stop (or its refusal, offline).
    XTastatur tastatur;
    const auto diktiereMit = [&](const char* taste) {
        const QString start = QStringLiteral("Modus: diktat");
        const QString stopp = QStringLiteral("⏹ STOP");
        const qsizetype starts = logText().count(start), stopps = logText().count(stopp);
        const int code = tastatur.keycode(taste);
        ASSERT_NE(code, 0);
        tastatur.druecke(code);
        const bool gestartet = warteBis([&] { return logText().count(start) > starts; }, frist);
        tastatur.lasse(code);
        ASSERT_TRUE(gestartet) << logText().toStdString();
        ASSERT_TRUE(warteBis([&] { return logText().count(stopp) > stopps; }, frist))
            << logText().toStdString();
    };

    QImage ohneAufnahme;
    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile, &ohneAufnahme));
    ASSERT_TRUE(Xdotool::taste({QStringLiteral("Escape")}));
    // The row shows the old key again: the recording is over, so the hotkeys are on again,
    // the old one among them.
    const QRect text = textVon(kopie, zeile);
    ASSERT_TRUE(warteBis([&] { return bild(fenster, text) == ohneAufnahme; }, frist))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(diktiereMit("Control_L"));
    EXPECT_EQ(einstellung(QStringLiteral("diktatHotkey")), alt);
    EXPECT_FALSE(logText().contains(QStringLiteral("Neuer Hotkey"))) << logText().toStdString();

    ASSERT_NO_FATAL_FAILURE(nimmAufIn(fenster, kopie, zeile));
    const QImage vorher = warteAufRuhe(fenster, reihe);
    ASSERT_NO_FATAL_FAILURE(
        nimmTasteAuf(QStringLiteral("F8"), QStringLiteral("diktatHotkey"), alt));
    EXPECT_EQ(Einstellungen(gespeichert()).lies(Einst::diktatHotkey).keyCode, 100);
    EXPECT_TRUE(warteAufAnderesBild(fenster, reihe, vorher)) << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(diktiereMit("F8"));
    beendeSauber();
}

// The settings window closed with the window manager's close key and opened again from the
// status panel is the same window, on the page it showed, showing what changed meanwhile: the
// mode switched in the status panel lights the other tile, and the privacy tile clicked then
// is written, as the window's values are the file's again.
TEST_F(Einstellungsfenster, WiederGeoeffnetDasselbeFensterMitFrischenWerten) {
    Einstellungen(vorlage).setze(Einst::dsgvoModus, true);
    Fenster fenster;
    auto* seite = oeffneUeberUmweg<VerhaltenSeite>(fenster, Kategorie::verhalten);
    ASSERT_NE(seite, nullptr);
    EinstellungsKopie& kopie = *fensterKopie;
    const QRect kacheln =
        kopie.ort(seite->datenschutzKnopf()).united(kopie.ort(seite->schnellKnopf()));
    const QImage datenschutz = warteAufRuhe(fenster, kacheln);

    ASSERT_TRUE(Xdotool::taste({QStringLiteral("alt+F4")}));
    ASSERT_TRUE(warteBisWeg(&istEinstellungen)) << logText().toStdString();
    const Fenster panel = oeffneStatusPanel();
    ASSERT_NE(panel.id, 0u) << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::fast));
    ASSERT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), false))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klickeImStatusPanel(panel, StatusPanelZiel::einstellungen));
    const Fenster wieder = warteAufFenster(&istEinstellungen);
    ASSERT_NE(wieder.id, 0u) << logText().toStdString();
    ASSERT_TRUE(warteBisWeg(&istStatusPanel));

    // The tiles show again (a window built anew would open on the hotkeys page), the other
    // one lit now.
    EXPECT_TRUE(warteBis([&] { return warteAufRuhe(wieder, kacheln) != datenschutz; }, frist))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(klicke(wieder, &kopie.view, seite->datenschutzKnopf()));
    EXPECT_TRUE(warteAufEinstellung(QStringLiteral("dsgvoModus"), true)) << logText().toStdString();
    // The pointer back where it rested for the first picture.
    const QRect zeile = kopie.ort(kopie.view.navZeile(Kategorie::verhalten));
    ASSERT_TRUE(Xdotool::bewege(wieder.geometrie.topLeft() + zeile.center()));
    EXPECT_TRUE(warteBis([&] { return warteAufRuhe(wieder, kacheln) == datenschutz; }, frist));
    beendeSauber();
}
